#pragma once
// The small numeric vocabulary the scenes are written in: vectors, period wrapping, min/max, and
// the light point that sways in a figure-eight once a bar.

struct Vec3 {
  double x, y, z;
};

Vec3 MakeVec3(double x, double y, double z);
Vec3 Vec3Add(Vec3 a, Vec3 b);
Vec3 Vec3Sub(Vec3 a, Vec3 b);  // a - b
Vec3 Vec3Scale(Vec3 v, double s);

// Wraps by repeated subtraction or addition: [0, period) from above, (0, period] from below,
// so a negative exact multiple of the period gives the period itself.
double WrapPeriod(double value, double period);
double MinReal(double a, double b);  // the first argument on a tie
double MaxReal(double a, double b);  // the first argument on a tie

// Light point of the stroke renderer's rays, in drawing units; written once per music frame.
extern Vec3 StrokeWobble;
void UpdateStrokeWobble();
// The light point back where it stands before the music starts.
void ResetStrokeWobble();

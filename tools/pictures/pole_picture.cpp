// The pole: bolts, nuts, washers and threaded rod stacked into a column, ray-marched against
// signed distance fields with reflections, soft shadows, ambient occlusion and soft studio
// lights. It is stretched onto the right of the screen over the scene's dark blue, so the
// background is exactly that blue and the column stands a little right of centre.
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/pictures/pictures.h"
#include "tools/pictures/vec3.h"

namespace pictures {
namespace {

constexpr int kSize = 1024;
constexpr double kPi = std::numbers::pi;
const Colour kBackground = Hex(0x00385F);

enum class Part { Washer, Nut, Thread, BoltHead };

struct Element {
  Part part;
  double bottom, top;  // along the column's axis
  double radius;
};

// Distances to the parts, each in its own frame: y = 0 at the middle of the part.
double RoundCylinder(double radial, double y, double radius, double halfHeight, double round) {
  const double dx = radial - radius + round, dy = std::abs(y) - halfHeight + round;
  return std::min(std::max(dx, dy), 0.0) + std::hypot(std::max(dx, 0.0), std::max(dy, 0.0)) - round;
}

double HexPrism(double x, double z, double y, double flats, double halfHeight) {
  // Fold into one sixth and measure to the flat side.
  x = std::abs(x);
  z = std::abs(z);
  const double kx = -0.8660254037844386, kz = 0.5;
  const double fold = 2 * std::min(kx * x + kz * z, 0.0);
  x -= fold * kx;
  z -= fold * kz;
  const double edge = std::clamp(x, -0.5773502691896258 * flats, 0.5773502691896258 * flats);
  const double dx = std::hypot(x - edge, z - flats) * (z - flats < 0 ? -1 : 1);
  const double dy = std::abs(y) - halfHeight;
  return std::min(std::max(dx, dy), 0.0) + std::hypot(std::max(dx, 0.0), std::max(dy, 0.0));
}

double Nut(Vec3 p, double flats, double halfHeight) {
  const double hex = HexPrism(p.x, p.z, p.y, flats, halfHeight);
  // The machined chamfer: a double cone cuts the corners at top and bottom.
  const double radial = std::hypot(p.x, p.z);
  const double cone = (radial + (std::abs(p.y) - halfHeight) * 1.0 - flats * 1.1) * 0.7071;
  return std::max(hex, cone) - 0.015;
}

double Thread(Vec3 p, double radius, double halfHeight) {
  constexpr double kPitch = 0.16, kDepth = 0.07;
  const double angle = std::atan2(p.z, p.x);
  double phase = p.y / kPitch - angle / (2 * kPi);
  phase -= std::floor(phase);
  const double profile = std::abs(phase - 0.5) * 2;  // a V-shaped thread
  const double radial = std::hypot(p.x, p.z) - (radius - kDepth * profile);
  return std::max(radial * 0.6, std::abs(p.y) - halfHeight);
}

double Distance(const Element& e, Vec3 p) {
  const double mid = 0.5 * (e.bottom + e.top), half = 0.5 * (e.top - e.bottom);
  const Vec3 local{p.x, p.y - mid, p.z};
  switch (e.part) {
    case Part::Washer: return RoundCylinder(std::hypot(p.x, p.z), local.y, e.radius, half, 0.05);
    case Part::Nut: return Nut(local, e.radius, half);
    case Part::Thread: return Thread(local, e.radius, half + 0.02);
    case Part::BoltHead: {
      const double flange =
          RoundCylinder(std::hypot(p.x, p.z), local.y + half * 0.8, e.radius * 1.18, half * 0.2, 0.03);
      return std::min(Nut({local.x, local.y + half * 0.15, local.z}, e.radius, half * 0.85), flange);
    }
  }
  return 1e9;
}

struct Material {
  Vec3 tint;         // colour of reflections (metal)
  double roughness;  // 0 mirror .. 1 dull
};

Material MaterialOf(Part part) {
  switch (part) {
    case Part::Washer: return {{0.80, 0.80, 0.82}, 0.35};
    case Part::Nut: return {{0.86, 0.86, 0.88}, 0.12};
    case Part::Thread: return {{0.66, 0.67, 0.70}, 0.45};
    case Part::BoltHead: return {{0.84, 0.84, 0.86}, 0.18};
  }
  return {{0.8, 0.8, 0.8}, 0.3};
}

class Column {
 public:
  Column() {
    // From the bottom of the picture up: the sequence repeats with small changes.
    const struct {
      Part part;
      double height, radius;
    } recipe[] = {
        {Part::Thread, 0.9, 0.6},  {Part::Washer, 0.16, 1.3},  {Part::Nut, 0.85, 1.0},     {Part::Washer, 0.16, 1.3},
        {Part::Thread, 0.7, 0.6},  {Part::Washer, 0.12, 1.05}, {Part::BoltHead, 0.8, 0.9}, {Part::Washer, 0.2, 1.42},
        {Part::Thread, 0.55, 0.6}, {Part::Nut, 0.7, 0.85},     {Part::Washer, 0.14, 1.2},  {Part::Nut, 0.95, 0.95},
        {Part::Washer, 0.16, 1.3}, {Part::Thread, 1.0, 0.6},
    };
    double y = -9.5;
    for (int round = 0; y < 9.5; ++round) {
      for (const auto& r : recipe) {
        elements_.push_back({r.part, y, y + r.height, r.radius});
        y += r.height;
      }
    }
  }

  // The nearest element's distance, and which one it is.
  double Distance(Vec3 p, int* which = nullptr) const {
    size_t lo = 0, hi = elements_.size();
    while (hi - lo > 1) {
      const size_t mid = (lo + hi) / 2;
      (elements_[mid].bottom <= p.y ? lo : hi) = mid;
    }
    double best = 1e9;
    for (size_t i = lo > 0 ? lo - 1 : 0; i < std::min(elements_.size(), lo + 2); ++i) {
      const double d = pictures::Distance(elements_[i], p);
      if (d < best) {
        best = d;
        if (which) *which = int(i);
      }
    }
    return best;
  }

  const Element& operator[](int i) const { return elements_[size_t(i)]; }

  static constexpr double kBoundRadius = 1.7;

 private:
  std::vector<Element> elements_;
};

struct Hit {
  bool found = false;
  Vec3 point;
  int element = 0;
};

// The column lies inside a cylinder: march only where a ray is inside it.
bool BoundingSpan(Vec3 o, Vec3 d, double& t0, double& t1) {
  const double a = d.x * d.x + d.z * d.z, b = 2 * (o.x * d.x + o.z * d.z);
  const double c = o.x * o.x + o.z * o.z - Column::kBoundRadius * Column::kBoundRadius;
  const double disc = b * b - 4 * a * c;
  if (a < 1e-12 || disc < 0) return false;
  const double s = std::sqrt(disc);
  t0 = std::max(0.0, (-b - s) / (2 * a));
  t1 = (-b + s) / (2 * a);
  return t1 > t0;
}

Hit March(const Column& column, Vec3 o, Vec3 d, double tStart = 0) {
  Hit hit;
  double t0, t1;
  if (!BoundingSpan(o, d, t0, t1)) return hit;
  double t = std::max(t0, tStart);
  for (int i = 0; i < 160 && t < t1; ++i) {
    const Vec3 p = o + d * t;
    int which = 0;
    const double dist = column.Distance(p, &which);
    if (dist < 0.0008 * (1 + t * 0.05)) {
      hit = {true, p, which};
      return hit;
    }
    t += dist;
  }
  return hit;
}

Vec3 NormalAt(const Column& column, Vec3 p) {
  const double e = 0.0015;
  return Normalise({column.Distance({p.x + e, p.y, p.z}) - column.Distance({p.x - e, p.y, p.z}),
                    column.Distance({p.x, p.y + e, p.z}) - column.Distance({p.x, p.y - e, p.z}),
                    column.Distance({p.x, p.y, p.z + e}) - column.Distance({p.x, p.y, p.z - e})});
}

// A soft rectangle of light seen in direction d: a band in azimuth and elevation.
double Softbox(Vec3 d, double azimuth, double width, double low, double high, double soft) {
  double da = std::atan2(d.x, d.z) - azimuth;
  da = std::remainder(da, 2 * kPi);
  const double elevation = std::asin(std::clamp(d.y, -1.0, 1.0));
  return Smoothstep(width + soft, width - soft, std::abs(da)) * Smoothstep(low - soft, low + soft, elevation) *
         Smoothstep(high + soft, high - soft, elevation);
}

// The studio: deep blue all around, a warm tall softbox front left, a cool strip behind right,
// a broad light overhead, and a dark floor.
Vec3 Environment(Vec3 d, double blur) {
  const double s = 0.08 + 0.3 * blur;
  Vec3 c = Lerp(Vec3{0.0, 0.035, 0.07}, Vec3{0.0, 0.10, 0.20}, Smoothstep(-0.4, 0.5, d.y));
  c = c + Vec3{3.2, 2.1, 1.15} * Softbox(d, -0.75, 0.22, -0.35, 0.9, s);
  c = c + Vec3{0.35, 0.55, 0.85} * Softbox(d, 2.2, 0.16, -0.2, 0.7, s);
  c = c + Vec3{1.35, 1.15, 0.9} * Smoothstep(0.55 - s, 0.9 + s, d.y);
  c = c + Vec3{1.6, 0.8, 0.3} * Softbox(d, 0.9, 0.1, -0.1, 0.5, s) * 0.7;
  return c;
}

double SoftShadow(const Column& column, Vec3 p, Vec3 l) {
  double shade = 1, t = 0.02;
  for (int i = 0; i < 40 && t < 6; ++i) {
    const double h = column.Distance(p + l * t);
    shade = std::min(shade, 10 * h / t);
    if (shade < 0.01) return 0;
    t += std::clamp(h, 0.02, 0.3);
  }
  return std::clamp(shade, 0.0, 1.0);
}

double Occlusion(const Column& column, Vec3 p, Vec3 n) {
  double occlusion = 0, weight = 1;
  for (int i = 1; i <= 5; ++i) {
    const double h = 0.06 * i;
    occlusion += weight * (h - column.Distance(p + n * h));
    weight *= 0.6;
  }
  return std::clamp(1 - 2.2 * occlusion, 0.0, 1.0);
}

Vec3 Shade(const Column& column, Vec3 o, Vec3 d, int depth);

Vec3 ShadeHit(const Column& column, const Hit& hit, Vec3 d, int depth) {
  const Vec3 n = NormalAt(column, hit.point);
  const Material m = MaterialOf(column[hit.element].part);
  const Vec3 r = Reflect(d, n);
  const double cosine = std::max(0.0, -Dot(d, n));
  const double fresnel = 0.55 + 0.45 * std::pow(1 - cosine, 5);
  const double ao = Occlusion(column, hit.point, n);
  const Vec3 p = hit.point + n * 0.003;
  // Reflection: the column itself where the mirrored ray meets it, the studio elsewhere.
  Vec3 reflected = depth > 0 ? Shade(column, p, r, depth - 1) : Environment(r, m.roughness);
  if (depth > 0) {
    // Rougher metal shows the studio softened.
    reflected = Lerp(reflected, Environment(r, m.roughness) * ao, m.roughness * 0.5);
  }
  // Soft highlights from the key light, shadowed by the parts above.
  const Vec3 key = Normalise({-0.55, 0.5, 0.65});
  const double shadow = SoftShadow(column, p, key);
  const Vec3 h = Normalise(key - d);
  const double gloss = 40 + 260 * (1 - m.roughness);
  const double spec = std::pow(std::max(0.0, Dot(n, h)), gloss) * (gloss + 8) / 60;
  const double diffuse = std::max(0.0, Dot(n, key)) * 0.08;
  Vec3 colour = reflected * m.tint * fresnel * (0.35 + 0.65 * ao);
  colour = colour + Vec3{1.0, 0.78, 0.5} * (spec * shadow * 1.4 + diffuse * shadow);
  return colour;
}

Vec3 Shade(const Column& column, Vec3 o, Vec3 d, int depth) {
  const Hit hit = March(column, o, d);
  if (!hit.found) return Environment(d, 0);
  return ShadeHit(column, hit, d, depth);
}

float ToDisplay(double linear) {
  const double mapped = linear / (1 + linear * 0.55);
  return float(std::pow(std::clamp(mapped * 1.25, 0.0, 1.0), 1 / 2.2));
}

struct Camera {
  Vec3 eye{0.35, 0.8, 26};
  Vec3 target{0.35, 0, 0};
  double halfView = std::tan(11.8 * kPi / 180);
  // The column's axis sits at this fraction of the picture's width.
  double axisAt = 0.585;

  void Ray(double px, double py, Vec3& o, Vec3& d) const {
    const Vec3 forward = Normalise(target - eye);
    const Vec3 right = Normalise(Cross(forward, {0, 1, 0}));
    const Vec3 up = Cross(right, forward);
    const double sx = (px / kSize - axisAt) * 2 * halfView;
    const double sy = (0.5 - py / kSize) * 2 * halfView;
    o = {eye.x - target.x, eye.y, eye.z};  // the column is at x = 0
    d = Normalise(forward + right * sx + up * sy);
  }
};

}  // namespace

Image PolePicture() {
  const Column column;
  const Camera camera;
  Image image(kSize, kSize, kBackground);
  constexpr int kGrid = 3;  // samples per pixel along each side
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      Vec3 o, d;
      camera.Ray(x + 0.5, y + 0.5, o, d);
      double t0, t1;
      // Rays that miss the column's bounding cylinder by a margin stay background.
      const Vec3 wide = Normalise(d);
      if (!BoundingSpan(o, wide, t0, t1)) continue;
      Colour sum{0, 0, 0, 0};
      for (int sy = 0; sy < kGrid; ++sy) {
        for (int sx = 0; sx < kGrid; ++sx) {
          camera.Ray(x + (sx + 0.5) / kGrid, y + (sy + 0.5) / kGrid, o, d);
          const Hit hit = March(column, o, d);
          Colour c = kBackground;
          if (hit.found) {
            const Vec3 v = ShadeHit(column, hit, d, 1);
            c = {ToDisplay(v.x), ToDisplay(v.y), ToDisplay(v.z), 1};
          }
          sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 1};
        }
      }
      const float n = kGrid * kGrid;
      image.at(x, y) = {sum.r / n, sum.g / n, sum.b / n, 1};
    }
  }
  return image;
}

}  // namespace pictures

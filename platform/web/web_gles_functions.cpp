/*
 * Fills the table of OpenGL ES entry points by handing each function's name to the caller's lookup
 * and storing the address that comes back. A failed lookup does not stop the run: the remaining
 * entries are still filled, and the first missing name is kept for the return value. The caller
 * has to run this, and see null returned, before relying on the table.
 */
#include "platform/web/web_gles_functions.h"

#include <type_traits>

const char* LoadGlesFunctions(GlesFunctions* functions, void* (*lookup)(const char* name)) {
  const char* missing = nullptr;
  // The entry is taken by reference with its type deduced, so one lambda serves function pointers
  // of many different signatures.
  auto load = [&](auto& entry, const char* name) {
    void* address = lookup(name);
    // Only the first failure is kept; later ones leave the name alone but still store null in
    // their own entries.
    if (address == nullptr && missing == nullptr) missing = name;
    // Dereferencing `entry` in decltype gives a reference type, which has to be stripped before it
    // can name the pointer type to cast to.
    entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(address);
  };
  // The cast accepts any signature, so the compiler cannot notice a name paired with the wrong
  // entry; each string must match its field.
  load(functions->ActiveTexture, "glActiveTexture");
  load(functions->AttachShader, "glAttachShader");
  load(functions->BindAttribLocation, "glBindAttribLocation");
  load(functions->BindBuffer, "glBindBuffer");
  load(functions->BindTexture, "glBindTexture");
  load(functions->BlendFunc, "glBlendFunc");
  load(functions->BufferData, "glBufferData");
  load(functions->Clear, "glClear");
  load(functions->ClearColor, "glClearColor");
  load(functions->ClearDepthf, "glClearDepthf");
  load(functions->ColorMask, "glColorMask");
  load(functions->CompileShader, "glCompileShader");
  load(functions->CopyTexSubImage2D, "glCopyTexSubImage2D");
  load(functions->CreateProgram, "glCreateProgram");
  load(functions->CreateShader, "glCreateShader");
  load(functions->DeleteBuffers, "glDeleteBuffers");
  load(functions->DeleteProgram, "glDeleteProgram");
  load(functions->DeleteShader, "glDeleteShader");
  load(functions->DeleteTextures, "glDeleteTextures");
  load(functions->Disable, "glDisable");
  load(functions->DrawArrays, "glDrawArrays");
  load(functions->Enable, "glEnable");
  load(functions->EnableVertexAttribArray, "glEnableVertexAttribArray");
  load(functions->Finish, "glFinish");
  load(functions->Flush, "glFlush");
  load(functions->GenBuffers, "glGenBuffers");
  load(functions->GenTextures, "glGenTextures");
  load(functions->GetError, "glGetError");
  load(functions->GetFloatv, "glGetFloatv");
  load(functions->GetProgramiv, "glGetProgramiv");
  load(functions->GetShaderInfoLog, "glGetShaderInfoLog");
  load(functions->GetShaderiv, "glGetShaderiv");
  load(functions->GetString, "glGetString");
  load(functions->GetUniformLocation, "glGetUniformLocation");
  load(functions->LinkProgram, "glLinkProgram");
  load(functions->PixelStorei, "glPixelStorei");
  load(functions->ReadPixels, "glReadPixels");
  load(functions->Scissor, "glScissor");
  load(functions->ShaderSource, "glShaderSource");
  load(functions->TexImage2D, "glTexImage2D");
  load(functions->TexParameteri, "glTexParameteri");
  load(functions->Uniform1f, "glUniform1f");
  load(functions->Uniform1i, "glUniform1i");
  load(functions->UseProgram, "glUseProgram");
  load(functions->VertexAttribPointer, "glVertexAttribPointer");
  load(functions->Viewport, "glViewport");
  // The name points at one of the literals above, so it stays valid after the return and needs no
  // freeing.
  return missing;
}

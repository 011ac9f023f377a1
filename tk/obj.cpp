#include "tk/obj.h"

#include <tcl.h>

#include "text/utf8.h"
#include "tk/internal.h"

namespace tk {

namespace {

// True when UTF-8 text `s` holds a byte that Tcl's internal form writes
// otherwise: NUL (C0 80 there) or the lead byte of a 4-byte sequence (two
// surrogate halves there).
bool needs_conversion_to_tcl(std::string_view s) {
  // Sixteen bytes a step without a branch a byte: every cell of a tree
  // refill passes here.
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  std::size_t i = 0;
  for (; i + 16 <= s.size(); i += 16) {
    unsigned char hit = 0;
    for (std::size_t k = 0; k < 16; ++k) hit |= static_cast<unsigned char>((p[i + k] == 0) | (p[i + k] >= 0xF0));
    if (hit) return true;
  }
  for (; i < s.size(); ++i)
    if (p[i] == 0 || p[i] >= 0xF0) return true;
  return false;
}

// True when internal-form text may hold an encoded NUL (C0 80) or a
// surrogate half (lead byte ED); anything else is UTF-8 as it is.
bool needs_conversion_from_tcl(const char* s, std::size_t len) {
  for (std::size_t i = 0; i < len; ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == 0xC0 || c == 0xED) return true;
  }
  return false;
}

Tcl_Obj* new_text_obj(std::string_view s) {
  if (!needs_conversion_to_tcl(s)) return Tcl_NewStringObj(s.data(), static_cast<int>(s.size()));
  Tcl_DString ds;
  Tcl_DStringInit(&ds);
  Tcl_ExternalToUtfDString(utf8_encoding(), s.data(), static_cast<int>(s.size()), &ds);
  Tcl_Obj* o = Tcl_NewStringObj(Tcl_DStringValue(&ds), Tcl_DStringLength(&ds));
  Tcl_DStringFree(&ds);
  return o;
}

// The internal-form bytes as UTF-8.  A surrogate half without its partner
// stays in the result as it was (ED A0..BF xx); `converted` tells whether
// the text went through the conversion, which only such a text leaves
// ill-formed.
std::string converted_from_tcl(const char* s, std::size_t len, bool& converted) {
  converted = needs_conversion_from_tcl(s, len);
  if (!converted) return std::string(s, len);
  Tcl_DString ds;
  Tcl_DStringInit(&ds);
  Tcl_UtfToExternalDString(utf8_encoding(), s, static_cast<int>(len), &ds);
  std::string out(Tcl_DStringValue(&ds), static_cast<std::size_t>(Tcl_DStringLength(&ds)));
  Tcl_DStringFree(&ds);
  return out;
}

// A Tcl list of the `n` UTF-8 texts at `items` (anything that reads as a
// std::string_view).  A tree refill makes one of these a row: no
// allocation but the objects.
template <class Text>
Obj texts_list(const Text* items, std::size_t n) {
  ObjvBuffer objv(n);
  for (std::size_t i = 0; i < n; ++i) objv.data()[i] = new_text_obj(items[i]);
  return Obj(Tcl_NewListObj(static_cast<int>(n), objv.data()));
}

}  // namespace

Obj::Obj() : Obj(Tcl_NewObj()) {}

Obj::Obj(Tcl_Obj* o) : obj_(o ? o : Tcl_NewObj()) { Tcl_IncrRefCount(obj_); }

Obj::Obj(const Obj& o) : obj_(o.obj_) { Tcl_IncrRefCount(obj_); }

Obj::Obj(Obj&& o) noexcept : obj_(o.obj_) { o.obj_ = nullptr; }

Obj& Obj::operator=(Obj o) noexcept {
  std::swap(obj_, o.obj_);
  return *this;
}

Obj::~Obj() {
  if (obj_) Tcl_DecrRefCount(obj_);
}

Obj Obj::text(std::string_view s) { return Obj(new_text_obj(s)); }

Obj Obj::integer(std::int64_t v) { return Obj(Tcl_NewWideIntObj(v)); }

Obj Obj::real(double v) { return Obj(Tcl_NewDoubleObj(v)); }

Obj Obj::list(const std::vector<Obj>& items) {
  ObjvBuffer objv(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) objv.data()[i] = items[i].get();
  return Obj(Tcl_NewListObj(static_cast<int>(items.size()), objv.data()));
}

Obj Obj::list(const std::vector<std::string>& items) { return texts_list(items.data(), items.size()); }

Obj Obj::list(const std::string_view* items, std::size_t n) { return texts_list(items, n); }

std::string Obj::str() const {
  int len = 0;
  const char* s = Tcl_GetStringFromObj(obj_, &len);
  bool converted = false;
  std::string out = converted_from_tcl(s, static_cast<std::size_t>(len), converted);
  if (converted && !text::is_valid_utf8(out))
    throw TextError("the text holds a lone surrogate half, which UTF-8 cannot encode");
  return out;
}

std::string Obj::str_or_replaced() const {
  int len = 0;
  const char* s = Tcl_GetStringFromObj(obj_, &len);
  bool converted = false;
  std::string out = converted_from_tcl(s, static_cast<std::size_t>(len), converted);
  return converted ? text::replace_invalid_utf8(out) : out;
}

}  // namespace tk

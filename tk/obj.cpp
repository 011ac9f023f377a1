#include "tk/obj.h"

#include <tcl.h>

namespace tk {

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

Obj Obj::text(std::string_view s) {
  return Obj(Tcl_NewStringObj(s.data(), static_cast<int>(s.size())));
}

Obj Obj::integer(std::int64_t v) { return Obj(Tcl_NewWideIntObj(v)); }

Obj Obj::real(double v) { return Obj(Tcl_NewDoubleObj(v)); }

Obj Obj::list(const std::vector<Obj>& items) {
  Tcl_Obj* l = Tcl_NewListObj(0, nullptr);
  for (const Obj& item : items) Tcl_ListObjAppendElement(nullptr, l, item.get());
  return Obj(l);
}

Obj Obj::list(const std::vector<std::string>& items) {
  Tcl_Obj* l = Tcl_NewListObj(0, nullptr);
  for (const std::string& item : items)
    Tcl_ListObjAppendElement(nullptr, l, Tcl_NewStringObj(item.data(), static_cast<int>(item.size())));
  return Obj(l);
}

std::string Obj::str() const {
  int len = 0;
  const char* s = Tcl_GetStringFromObj(obj_, &len);
  return std::string(s, static_cast<std::size_t>(len));
}

}  // namespace tk

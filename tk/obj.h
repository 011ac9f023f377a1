// A counted reference to a Tcl value.  Keeps Tcl_Obj reference counting in
// one place so that no other code calls Tcl_IncrRefCount/Tcl_DecrRefCount.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Tcl_Obj;

namespace tk {

class Obj {
 public:
  Obj();                          // the empty string
  explicit Obj(Tcl_Obj* o);       // takes a new reference to o (o may be null: empty string)
  Obj(const Obj& o);
  Obj(Obj&& o) noexcept;
  Obj& operator=(Obj o) noexcept;
  ~Obj();

  static Obj text(std::string_view s);            // a UTF-8 string value
  static Obj integer(std::int64_t v);
  static Obj real(double v);
  static Obj list(const std::vector<Obj>& items); // a Tcl list of the items
  static Obj list(const std::vector<std::string>& items);

  Tcl_Obj* get() const { return obj_; }
  std::string str() const;                        // the string form (UTF-8)

 private:
  Tcl_Obj* obj_;
};

// One element of a Tcl command's argument vector.  Implicit conversions keep
// call sites short: call({path, "insert", 0, text}).
class Arg {
 public:
  Arg(const char* s) : obj_(Obj::text(s)) {}
  Arg(const std::string& s) : obj_(Obj::text(s)) {}
  Arg(std::string_view s) : obj_(Obj::text(s)) {}
  Arg(int v) : obj_(Obj::integer(v)) {}
  Arg(long v) : obj_(Obj::integer(v)) {}
  Arg(long long v) : obj_(Obj::integer(v)) {}
  Arg(double v) : obj_(Obj::real(v)) {}
  Arg(const Obj& o) : obj_(o) {}
  Arg(const std::vector<std::string>& items) : obj_(Obj::list(items)) {}
  const Obj& obj() const { return obj_; }

 private:
  Obj obj_;
};

}  // namespace tk

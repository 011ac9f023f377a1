// A counted reference to a Tcl value.  Keeps Tcl_Obj reference counting in
// one place so that no other code calls Tcl_IncrRefCount/Tcl_DecrRefCount.
//
// It is also the one place where text crosses between the program and Tcl.
// The program's texts are real UTF-8; Tcl 8.6 keeps its strings in an
// internal form that writes a character beyond the BMP as two 3-byte
// surrogate halves and NUL as the bytes C0 80.  Obj::text and Obj::list
// convert into that form, Obj::str out of it, with Tcl's own UTF-8
// encoding; a text that holds no byte needing it is passed unchanged.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct Tcl_Obj;

namespace tk {

// A text from Tcl that UTF-8 cannot hold (a lone surrogate half): refused
// rather than handed on to SQLite or the file system.
class TextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Obj {
 public:
  Obj();                          // the empty string
  explicit Obj(Tcl_Obj* o);       // takes a new reference to o (o may be null: empty string)
  Obj(const Obj& o);
  Obj(Obj&& o) noexcept;
  Obj& operator=(Obj o) noexcept;
  ~Obj();

  static Obj text(std::string_view s);            // a string value from UTF-8 text
  static Obj integer(std::int64_t v);
  static Obj real(double v);
  static Obj list(const std::vector<Obj>& items); // a Tcl list of the items
  static Obj list(const std::vector<std::string>& items);  // a Tcl list of UTF-8 texts
  static Obj list(const std::string_view* items, std::size_t n);  // the same from n views

  Tcl_Obj* get() const { return obj_; }
  // The string form as UTF-8.  Throws TextError when it holds a lone
  // surrogate half, which UTF-8 cannot encode.
  std::string str() const;
  // The same, with every part that UTF-8 cannot hold written as U+FFFD:
  // for messages, which must never fail themselves.
  std::string str_or_replaced() const;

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

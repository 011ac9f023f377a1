// Pieces shared by the binding's own files: Tcl's process-wide set-up and
// argument vectors.  Internal to tk/.
#pragma once

#include <cstddef>
#include <vector>

typedef struct Tcl_Encoding_* Tcl_Encoding;
struct Tcl_Obj;

namespace tk {

// Initialises Tcl's library (encodings and the executable's name) once.
void init_tcl_library();

// Tcl's own "utf-8" encoding, looked up once.
Tcl_Encoding utf8_encoding();

// Room for the words of one command: on the stack for the usual few, on
// the heap for more.
class ObjvBuffer {
 public:
  explicit ObjvBuffer(std::size_t n) : data_(short_) {
    if (n > kShort) {
      long_.resize(n);
      data_ = long_.data();
    }
  }
  ObjvBuffer(const ObjvBuffer&) = delete;
  ObjvBuffer& operator=(const ObjvBuffer&) = delete;
  Tcl_Obj** data() { return data_; }

 private:
  static constexpr std::size_t kShort = 16;
  Tcl_Obj* short_[kShort];
  std::vector<Tcl_Obj*> long_;
  Tcl_Obj** data_;
};

}  // namespace tk

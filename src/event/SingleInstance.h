#pragma once
// The phone layer's objects exist once per runtime: made on first use as services of the
// current runtime, so each runtime (each test) gets fresh ones and nothing is process-wide.
#include <stdexcept>

#include "runtime/display/Runtime.h"

template <class T>
struct SingleInstanceMark {
  bool made = false;
};

/// Called by T's constructor: throws std::logic_error(`error`) when the current runtime
/// already made its T.
template <class T>
void claimSingleInstance(const char* error) {
  auto& mark = rt::Runtime::current().service<SingleInstanceMark<T>>();
  if (mark.made) throw std::logic_error(error);
  mark.made = true;
}

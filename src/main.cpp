#include "runtime/display/Stage.h"

int main() {
  auto stage = rt::Stage::create();
  stage->tick();
  return 0;
}

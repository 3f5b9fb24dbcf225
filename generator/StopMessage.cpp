#include "generator/StopMessage.h"

namespace serial_engraver {

std::string LoadPlateMessage(int next, int count, std::string_view number) {
  std::string text = "Load plate ";
  text += std::to_string(next);
  text += " of ";
  text += std::to_string(count);
  text += ": ";
  text += number;
  text += ", then press cycle start";
  return text;
}

std::string JobDoneMessage(int count) {
  if (count == 0) {
    return "No plate to engrave: press cycle start to end";
  }
  const std::string plates = std::to_string(count);
  return "Job done: unload plate " + plates + " of " + plates + ", then press cycle start to end";
}

}  // namespace serial_engraver

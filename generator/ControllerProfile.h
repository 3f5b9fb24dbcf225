// The controller families a program can be written for. They cut the same job;
// only the spelling of the file differs (sub-program calls, header words, stops).
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace serial_engraver {

enum class ControllerProfile {
  Standard,  // digit sub-programs after M30, called with M98 P; CR LF
  LinuxCnc,  // o-word subroutines before the main program, (MSG, ...) at stops; LF
  Grbl,      // no sub-programs: every digit written out where it is cut; LF
};

struct ProfileName {
  ControllerProfile profile;
  std::string_view name;   // as the command line and the saved settings spell it
  std::string_view title;  // as the saved picture and the command line's notes name it
};

inline constexpr std::array<ProfileName, 3> kProfileNames{{
    {ControllerProfile::Standard, "standard", "M98 sub-programs"},
    {ControllerProfile::LinuxCnc, "linuxcnc", "LinuxCNC"},
    {ControllerProfile::Grbl, "grbl", "GRBL"},
}};

[[nodiscard]] constexpr std::string_view NameOf(ControllerProfile profile) {
  for (const ProfileName& row : kProfileNames) {
    if (row.profile == profile) {
      return row.name;
    }
  }
  return "standard";
}

// "M98 sub-programs", "LinuxCNC", "GRBL".
[[nodiscard]] constexpr std::string_view TitleOf(ControllerProfile profile) {
  for (const ProfileName& row : kProfileNames) {
    if (row.profile == profile) {
      return row.title;
    }
  }
  return kProfileNames.front().title;
}

// The profile of a name in kProfileNames; nothing for any other text.
[[nodiscard]] constexpr std::optional<ControllerProfile> ProfileNamed(std::string_view name) {
  for (const ProfileName& row : kProfileNames) {
    if (row.name == name) {
      return row.profile;
    }
  }
  return std::nullopt;
}

}  // namespace serial_engraver

// Where a job's parts are cut: the slots of the fixture clamped on the machine,
// each a centre from the work zero or a work offset of its own, and the order in
// which the parts fill them, a load at a time. A job without a fixture has one
// slot at X0 Y0, so that every part is a load of its own, as it always was.
#pragma once

#include <string>
#include <vector>

namespace serial_engraver {

// One place a part is cut at, as the file prints it: its centre (X0 Y0 of the
// offset for a work offset) and, for a work offset, the word that selects it.
struct Slot {
  int number = 1;     // 1 for the first, as the operator counts them
  double x = 0.0;     // in the job's unit
  double y = 0.0;
  std::string x_text{"0"};  // as the file prints them
  std::string y_text{"0"};
  std::string offset;  // "G55", empty unless the fixture is a list of work offsets
};

// How the slots are given: none (one part at X0 Y0), a grid, a list of centres,
// or the machine's work offsets.
enum class FixtureKind { Single, Grid, List, Offsets };

// The order in which a grid's slots are numbered and filled, from slot 1 at X0 Y0:
// along X first, row after row; along Y first, column after column; or row after
// row, every other row back the other way (the shortest travel).
enum class SlotOrder { Rows, Columns, Snake };

// Where part n (1 for the job's first) goes.
struct PartPlace {
  int load = 1;  // 1 for the first load
  int slot = 1;  // the slot's number
  int index = 0;  // the slot's place in Fixture::places
  int place_in_load = 0;  // 0 for the first part of its load
};

// How high the tool travels from one part of a load to the next: to the top of the
// machine's Z travel, or to a height above the work (travel_z).
enum class Travel { MachineTop, Height };

struct Fixture {
  FixtureKind kind = FixtureKind::Single;
  SlotOrder order = SlotOrder::Rows;  // a grid's
  int columns = 1;                    // a grid's
  int rows = 1;
  std::vector<Slot> places{Slot{}};  // every slot, in the order of their numbers
  std::vector<int> filled{0};       // the places in `places` that get parts, in order
  Travel travel = Travel::Height;
  std::string travel_z;  // with Travel::Height: the height as the file prints it

  // More than one slot, or a work offset: parts share loads.
  [[nodiscard]] bool IsFixture() const { return places.size() > 1 || !places.front().offset.empty(); }
  [[nodiscard]] bool UsesOffsets() const { return !places.front().offset.empty(); }
  [[nodiscard]] int PartsPerLoad() const { return static_cast<int>(filled.size()); }
  [[nodiscard]] int LoadsFor(int parts) const {
    return parts == 0 ? 0 : (parts + PartsPerLoad() - 1) / PartsPerLoad();
  }
  [[nodiscard]] PartPlace PlaceOf(int part) const {
    const int per_load = PartsPerLoad();
    const int in_load = (part - 1) % per_load;
    const int index = filled[static_cast<std::size_t>(in_load)];
    return {(part - 1) / per_load + 1, places[static_cast<std::size_t>(index)].number, index,
            in_load};
  }
};

}  // namespace serial_engraver

// The side panels: level details, brushes, current brush, base textures, prefab settings and
// the six cell property groups, and how their gadgets react.
#include "mapeditor/core/paths.h"
#include "mapeditor/ui/editor.h"
#include "runtime/core/text.h"
#include "runtime/gui/requester.h"

namespace editor {

namespace {

constexpr int PanelX = 10, PanelWidth = 280;
constexpr const char* NoPrefabSettings = "No Prefab Settings loaded";
constexpr const char* TextureRows[4] = {"Wall", "Floor", "Ceiling", "Top"};
// Runs parallel to TextureRows. The row number also indexes the texture button and field arrays,
// so a new row has to be added to all of them at once.
constexpr int TextureRowY[4] = {16, 40, 64, 88};

// Position and size inside the panel that holds the gadget, not inside the sidebar.
struct Box {
  int x, y, w, h;
};
struct Label {
  const char* text;
  Box box;
};
struct Group {
  const char* title;
  std::vector<Label> labels;
  std::vector<Box> fields;
  std::vector<Box> areas;
};

// Event, Chest, Stair, Block, Door, Trap: the further gadgets only show.
const std::vector<Group>& PropertyGroupTable() {
  // Shorthand for the usual label at the left margin: l("Event:", 275) gives the box {10, 275, 60,
  // 16}. "Price:" sits elsewhere and is therefore written out in full.
  auto l = [](const char* text, int y) { return Label{text, {10, y, 60, 16}}; };
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The order of the entries must match the Property enum, because both number the same
  // groups.
  static const std::vector<Group> groups = {
      {"Event properties",
       {{"Price:", {160, 14, 32, 16}},
        l("Event Text:", 44),
        l("Event:", 275),
        l("Required:", 354),
        l("Action(s):", 409),
        l("Actiontext:", 489)},
       {{210, 10, 50, 24}},
       {{10, 60, 255, 200}, {10, 292, 255, 50}, {10, 370, 255, 25}, {10, 425, 255, 50}, {10, 505, 255, 200}}},
      {"Chest properties", {l("Event:", 40), l("Text:", 120)}, {}, {{10, 60, 255, 50}, {10, 136, 255, 200}}},
      {"Stair properties",
       {l("Event:", 40), l("Event Text:", 120)},
       {},
       {{10, 60, 255, 50}, {10, 136, 255, 200}}},
      {"Block properties",
       {l("Event:", 40), l("Event Text:", 120)},
       {},
       {{10, 60, 255, 50}, {10, 136, 255, 200}}},
      {"Door properties",
       {l("Text:", 40), l("Required:", 270), l("Event:", 350), l("Event Text:", 430), l("Difficulty:", 660)},
       {{10, 680, 255, 24}},
       {{10, 60, 255, 200}, {10, 290, 255, 50}, {10, 370, 255, 50}, {10, 450, 255, 200}}},
      {"Trap properties",
       {l("Event:", 40), l("Event Text:", 120)},
       {},
       {{10, 60, 255, 50}, {10, 136, 255, 200}}},
  };
  return groups;
}

// Positions in PropertyGroupTable, and so also in PropertyGroups and FieldIdFields, which
// CreatePropertiesPanel fills in table order. Moving a name here without moving its table entry
// would open the wrong panel for a cell.
enum Property { EventGroup, ChestGroup, StairGroup, BlockGroup, DoorGroup, TrapGroup };

}  // namespace

// Builds the gadgets first and then fills the selectors from the database. Items are added in the
// order of the loaded vectors, so an item's number is also its position in MapsByPos, TypesByPos
// or AmbientsByPos.
void Editor::CreateLevelDetailsPanel() {
  LevelDetailsPanel = rt::CreatePanel(PanelX, 0, PanelWidth, 135, Sidebar, rt::PANEL_GROUP, "Level Details");
  rt::Gadget* p = LevelDetailsPanel;
  rt::CreateLabel("Map:", 10, 10, 50, 24, p);
  rt::CreateLabel("Type:   ", 10, 35, 50, 24, p);
  rt::CreateLabel("Ambient:", 10, 60, 50, 24, p);
  rt::CreateLabel("Edit Start:", 10, 85, 50, 24, p);
  rt::CreateLabel("X", 116, 87, 8, 24, p);
  MapSelector = rt::CreateComboBox(85, 5, 180, 24, p);
  TypeSelector = rt::CreateComboBox(85, 30, 180, 24, p);
  AmbientSelector = rt::CreateComboBox(85, 55, 180, 24, p);
  StartXField = rt::CreateTextField(85, 82, 25, 24, p);
  StartYField = rt::CreateTextField(130, 82, 25, 24, p);
  StartFacingSelector = rt::CreateComboBox(165, 82, 100, 24, p);
  // The item number is the facing: 0 North, 1 East, 2 South, 3 West.
  for (const char* f : {"North", "East", "South", "West"}) rt::AddGadgetItem(StartFacingSelector, f);

  // SelectLevel points CurrentMap at an element of this vector. Reloading or growing it later
  // would leave that pointer dangling.
  MapsByPos = GameDatabase->LoadLevelList();
  for (const TMaps& m : MapsByPos) rt::AddGadgetItem(MapSelector, m.mapname);
  TypesByPos = GameDatabase->LoadTypes();
  for (const TTypes& t : TypesByPos) rt::AddGadgetItem(TypeSelector, t.typ);
  AmbientsByPos = GameDatabase->LoadAmbients();
  for (const TAmbients& a : AmbientsByPos) rt::AddGadgetItem(AmbientSelector, a.amb);
}

void Editor::CreateBrushesPanel() {
  BrushesPanel = rt::CreatePanel(PanelX, 145, PanelWidth, 295, Sidebar, rt::PANEL_GROUP, "Brushes");
  // Legend ids run from 1 to 49 and fill the 7 by 7 block row by row. Id 9 gives c = 1 and r = 1,
  // so its button lies at (43, 43). Buttons are 38 wide at a pitch of 37, so neighbours share a
  // one pixel border.
  for (int n = 1; n <= 49; ++n) {
    const int c = (n - 1) % 7, r = (n - 1) / 7;
    rt::Gadget* b = rt::CreateButton(" ", c * 37 + 6, r * 37 + 6, 38, 38, BrushesPanel);
    // An id that the legend lacks leaves a blank button, which still selects its brush number.
    if (const TIcon* icon = Legend.ById(n)) {
      rt::SetGadgetPixmap(b, icon->pixmap);
      rt::SetGadgetToolTip(b, icon->txt + " [" + icon->sid + "]");
    }
    // Column first, then row; GadgetAction has to search with the same index order.
    BrushButtons[static_cast<size_t>(c)][static_cast<size_t>(r)] = b;
  }
}

void Editor::CreateCurrentBrushPanel() {
  CurrentBrushPanel = rt::CreatePanel(PanelX, 450, PanelWidth, 80, Sidebar, rt::PANEL_GROUP, "Current Brush");
  BrushSelector = rt::CreateComboBox(6, 10, 260, 24, CurrentBrushPanel);
  rt::SetGadgetIconStrip(BrushSelector, Legend.LegendStrip);
  // An id without an icon still gets an empty item. Skipping it would shift the later ones and
  // break the rule that item n - 1 stands for legend id n, which CurrentBrush relies on.
  for (int n = 1; n <= 49; ++n) {
    const TIcon* icon = Legend.ById(n);
    rt::AddGadgetItem(BrushSelector, icon ? icon->txt : "", n - 1);
  }
}

void Editor::CreatePropertiesPanel() {
  const int height = static_cast<int>(CanvasSize * 0.85);
  const auto& table = PropertyGroupTable();
  // The groups lie on top of each other in the same place, which works because ShowCellProperties
  // hides them before it shows one. The index k ties the panel and its Field ID field to the table
  // entry.
  for (size_t k = 0; k < table.size(); ++k) {
    const Group& g = table[k];
    rt::Gadget* panel = rt::CreatePanel(PanelX, 145, PanelWidth, height, Sidebar, rt::PANEL_GROUP, g.title);
    rt::CreateLabel("Field ID:", 10, 14, 60, 16, panel);
    FieldIdFields[k] = rt::CreateTextField(90, 10, 50, 24, panel);
    for (const Label& l : g.labels) rt::CreateLabel(l.text, l.box.x, l.box.y, l.box.w, l.box.h, panel);
    for (const Box& b : g.fields) rt::CreateTextField(b.x, b.y, b.w, b.h, panel);
    for (const Box& b : g.areas) rt::CreateTextArea(b.x, b.y, b.w, b.h, panel);
    PropertyGroups[k] = panel;
  }
  // The editor starts with the paint panels, and these groups would cover them, as both begin at y
  // = 145.
  for (rt::Gadget* g : PropertyGroups) rt::HideGadget(g);
}

void Editor::CreateBaseTexturesPanel() {
  BaseTexturesPanel =
      rt::CreatePanel(PanelX, 540, PanelWidth, 140, Sidebar, rt::PANEL_GROUP, "Base Textures");
  rt::Gadget* p = BaseTexturesPanel;
  rt::CreateLabel("Path", 56, 0, 100, 15, p);
  rt::CreateLabel("Ang", 161, 0, 25, 15, p);
  rt::CreateLabel("Xscale", 191, 0, 35, 15, p);
  rt::CreateLabel("Yscale", 231, 0, 35, 15, p);
  for (size_t r = 0; r < 4; ++r) {
    const int y = TextureRowY[r];
    TextureButtons[r] = rt::CreateButton(TextureRows[r], 6, y - 1, 45, 24, p);
    TexturePathFields[r] = rt::CreateTextField(56, y, 100, 22, p);
    TextureAngleFields[r] = rt::CreateTextField(161, y, 25, 22, p);
    TextureXScaleFields[r] = rt::CreateTextField(191, y, 35, 22, p);
    TextureYScaleFields[r] = rt::CreateTextField(231, y, 35, 22, p);
  }
}

void Editor::CreatePrefabSettingsPanel() {
  PrefabSettingsPanel =
      rt::CreatePanel(PanelX, 690, PanelWidth, 60, Sidebar, rt::PANEL_GROUP, "Prefab Settings");
  PrefabSettingsButton = rt::CreateButton(NoPrefabSettings, 6, 5, 260, 24, PrefabSettingsPanel);
}

// Swaps the two sets of panels by EditMode. Leaving mode 0 only hides the paint panels; a property
// group appears later, when ShowCellProperties finds a cell that has one.
void Editor::UpdatePanelVisibility() {
  const std::array<rt::Gadget*, 4> paint = {BrushesPanel, CurrentBrushPanel, BaseTexturesPanel,
                                            PrefabSettingsPanel};
  if (EditMode == 0) {
    for (rt::Gadget* g : PropertyGroups) rt::HideGadget(g);
    for (rt::Gadget* g : paint) rt::ShowGadget(g);
  } else {
    for (rt::Gadget* g : paint) rt::HideGadget(g);
  }
}

// Switches to the level chosen in MapSelector, or puts the selectors back if the switch is
// refused.
void Editor::SelectLevel() {
  const int index = rt::SelectedGadgetItem(MapSelector);
  // The selector may already show the new choice when the event arrives, so all three are set from
  // CurrentMap. That undoes a refused choice and, after a switch, shows the new level's type and
  // ambient.
  auto reselect = [this] {
    rt::SelectGadgetItem(MapSelector, CurrentMap->id);
    rt::SelectGadgetItem(TypeSelector, CurrentMap->maptype);
    rt::SelectGadgetItem(AmbientSelector, CurrentMap->mapambient);
  };
  // The question comes first, so a refusal ends here before anything has changed. An index of -1
  // (nothing selected) or one past the list takes the same way out.
  if (!ConfirmDiscardChanges() || index < 0 || index >= static_cast<int>(MapsByPos.size())) {
    reselect();
    return;
  }
  // Must come before reselect and the loading steps below, which work on CurrentMap.
  CurrentMap = &MapsByPos[static_cast<size_t>(index)];
  MapSaved = 1;
  reselect();
  // The stored grids, not the record that followed discarded edits.
  GameDatabase->ReloadGrids(*CurrentMap);
  LoadMatrixFromMap();
  RedrawMapCanvas();
  LoadMapSettings();
}

// Finds the gadget by comparing the event's source pointer with the stored ones. Brush buttons are
// searched first and their result goes into CurrentBrush; the chain below then handles the other
// gadgets.
void Editor::GadgetAction(const rt::Event& e) {
  for (int n = 1; n <= 49; ++n) {
    if (e.source == BrushButtons[static_cast<size_t>((n - 1) % 7)][static_cast<size_t>((n - 1) / 7)]) {
      CurrentBrush = n - 1;
      break;
    }
  }
  // Runs for any gadget action, even one without a source, so the selector keeps showing the brush
  // in use.
  rt::SelectGadgetItem(BrushSelector, CurrentBrush);
  const void* s = e.source;
  if (s == nullptr) return;
  if (s == MapSelector) {
    SelectLevel();
  } else if (s == TypeSelector) {
    // Goes straight into the record and leaves MapSaved as it is, unlike the start and texture
    // fields.
    if (CurrentMap) CurrentMap->maptype = e.data;
  } else if (s == AmbientSelector) {
    if (CurrentMap) CurrentMap->mapambient = e.data;
  } else if (s == BrushSelector) {
    // The choice has to come from the event: the call above has already set the selector back to
    // the old brush, so reading the gadget would lose it. The new item is then selected again.
    CurrentBrush = e.data;
    rt::SelectGadgetItem(BrushSelector, CurrentBrush);
  } else if (s == StartXField || s == StartYField || s == StartFacingSelector) {
    // Only the flag changes here; the typed value stays in its gadget.
    MapSaved = 0;
  } else if (s == PrefabSettingsButton) {
    std::string answer =
        rt::RequestFile("Select Prefabs Settings", "Prefab Config Files:ini", false, PrefabFolder);
    if (answer.empty()) {
      // A cancelled requester keeps the earlier choice. The placeholder is set only when the
      // button has no text at all.
      if (rt::GadgetText(PrefabSettingsButton).empty())
        rt::SetGadgetText(PrefabSettingsButton, NoPrefabSettings);
    } else {
      PrefabChoice choice = PrefabChoiceFromPath(answer, PrefabFolder);
      PrefabSettingsPath = choice.path;
      rt::SetGadgetText(PrefabSettingsButton, choice.shown);
    }
  } else if (s == EditorToolbar) {
    ToolbarAction(e.data);
  } else {
    for (size_t r = 0; r < 4; ++r) {
      if (s == TextureButtons[r]) {
        // A cancelled requester keeps the path and the saved state.
        std::string name = SelectTextureFile();
        if (name.empty()) return;
        rt::SetGadgetText(TexturePathFields[r], name);
        MapSaved = 0;
        return;
      }
      if (s == TexturePathFields[r] || s == TextureAngleFields[r] || s == TextureXScaleFields[r] ||
          s == TextureYScaleFields[r]) {
        MapSaved = 0;
        return;
      }
    }
  }
}

// Turns the chosen file into the name shown in the path field: "Walls/Stone.TGA" below
// TextureFolder becomes "walls/stone". Cancelling gives an empty name, which GadgetAction takes as
// no change.
std::string Editor::SelectTextureFile() {
  std::string answer = rt::RequestFile("Load Texture", "Textures:tga,jpg,png", false, TextureFolder);
  return TextureNameFromPath(answer, TextureFolder);
}

void Editor::ShowCellProperties() {
  std::optional<Cell> at = CellAtPointer(MouseX, MouseY);
  // A pointer outside the grid returns before the groups are hidden, so the one on show stays.
  if (!at) return;
  const std::string& c = MapMatrix[at->x][at->y];
  for (rt::Gadget* g : PropertyGroups) rt::HideGadget(g);
  int group = -1;
  // The first character decides: "SU" opens the stair group and "H4" the block group. An empty
  // cell is mapped to '\0' and ends in the default case, with group still at -1.
  switch (c.empty() ? '\0' : c[0]) {
    case 'E': group = EventGroup; break;
    case '!': group = ChestGroup; break;
    case 'S': group = StairGroup; break;
    case 'Q':
    case 'H':
    case 'Y': group = BlockGroup; break;
    case 'P': group = TrapGroup; break;
    default: break;
  }
  if (group >= 0) {
    rt::ShowGadget(PropertyGroups[static_cast<size_t>(group)]);
    rt::SetGadgetText(FieldIdFields[static_cast<size_t>(group)], c);
  }
  // Doors need two characters, so they are tested apart from the switch: "DL2" opens the door
  // group while a plain "D" opens none. Searching backwards from position 0 can match only at the
  // start of the code.
  if (c.rfind("DL", 0) == 0) {
    rt::ShowGadget(PropertyGroups[DoorGroup]);
    rt::SetGadgetText(FieldIdFields[DoorGroup], c);
  }
}

}  // namespace editor

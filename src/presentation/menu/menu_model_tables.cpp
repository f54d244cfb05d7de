/*
 * Holds the static tables that build_menu_model turns into screens. Small builder functions fill a
 * MenuItemRow with designated initializers for the common row kinds, leaving every other field at
 * its default. menu_screen_rows builds the whole table once, as a function-local static, and hands
 * out the same reference on every call. Each screen row gives an id, a title and its items in
 * display order; ids must be unique within a screen, though the same id may recur across screens.
 */
#include "presentation/menu/menu_model_tables.h"

namespace vardoke::presentation {
namespace {

// The bindable controller buttons with the labels they carry until `make_menu_model` puts the glyphs
// of the player's controller family on them.
const std::vector<MenuChoiceRow> kPadButtons = {
    {"a", "Bottom"},       {"b", "Right"},         {"x", "Left"},         {"y", "Top"},
    {"leftshoulder", "L1"}, {"rightshoulder", "R1"}, {"lefttrigger", "L2"}, {"righttrigger", "R2"},
    {"back", "Select"},    {"start", "Start"},     {"leftstick", "L3"},   {"rightstick", "R3"},
};

// A "back" row with the id "back". The label can be changed, but the dev console uses its own
// "close" row of kind "back" instead.
MenuItemRow back_row(const char* label = "Back") { return {.id = "back", .kind = "back", .label = label}; }

// A read-only row. The key defaults to empty, so most readouts show just their label text; the
// video screen's "hd_runs" readout passes a key so a value can be read through it.
MenuItemRow readout(const char* id, const char* label, const char* key = "") {
  return {.id = id, .kind = "readout", .label = label, .key = key};
}

// A row that opens the screen named by `target`; the target must match a screen id in this table
// for find to succeed.
MenuItemRow submenu(const char* id, const char* label, const char* target) {
  return {.id = id, .kind = "submenu", .label = label, .target = target};
}

// A row that runs `action_id`. The note is empty unless given, as with "load save" on Continue or
// "level / screen" on the dev warp.
MenuItemRow action(const char* id, const char* label, const char* action_id, const char* note = "") {
  return {.id = id, .kind = "action", .label = label, .action = action_id, .note = note};
}

// A binding row whose setting key is its own id. Gamepad rows have ids that start with "pad_",
// which the capture code checks to wait for a controller button. They pass kPadButtons as their
// choices, so relabel_pad_choices gives them glyph labels; keyboard rows pass none.
MenuItemRow binding(const char* id, const char* label, const std::vector<MenuChoiceRow>& values = {}) {
  return {.id = id, .kind = "binding", .label = label, .key = id, .values = values};
}

// A 0 to 100 slider in steps of 5, whose key is its id, giving 21 positions.
MenuItemRow slider(const char* id, const char* label) {
  return {.id = id, .kind = "slider", .label = label, .key = id, .min = 0, .max = 100, .step = 5};
}

}  // namespace

const std::vector<MenuScreenRow>& menu_screen_rows() {
  // Screens are listed here by id; the model keeps them in a std::map, so this order has no effect
  // on display. Choice values given without a label, such as the render scales or the bug-report
  // tags, show their raw value. The main, pause and boss-pause screens end without a back row. The
  // main menu's start row is an action with a key and values, so choice_like treats it as a level
  // picker.
  static const std::vector<MenuScreenRow> rows = {
      {"about", "ABOUT",
       {readout("about0", ""), readout("about1", ""), readout("about2", ""), readout("about3", ""),
        readout("about4", ""), readout("about5", ""), readout("about6", ""), readout("about7", ""),
        readout("about8", ""), readout("about9", ""), readout("about10", ""), readout("about11", ""), back_row()}},
      {"audio", "AUDIO",
       {{.id = "sound_card", .kind = "choice", .label = "Sound card", .key = "sound_card", .note = "applies now",
         .values = {{"auto", "Auto"}, {"sb", "Sound Blaster"}, {"adlib", "AdLib"}, {"mt32", "Roland MT-32"},
                    {"gm", "General MIDI"}, {"midi", "MIDI out"}, {"off", "Off"}, {"custom", "Custom"}}},
        slider("music_volume", "Music volume"), slider("sfx_volume", "SFX volume"),
        submenu("audio_advanced", "Advanced", "audio_advanced"), back_row()}},
      {"audio_advanced", "ADVANCED AUDIO",
       {{.id = "music_device", .kind = "choice", .label = "Music device", .key = "music_device", .note = "applies now",
         .values = {{"auto", "Auto"}, {"mt32-builtin", "MT-32"}, {"gm-builtin", "GM"}, {"gm-host", "GM (host)"},
                    {"opl", "AdLib"}, {"none", "Off"}}},
        {.id = "sfx_backend", .kind = "choice", .label = "SFX backend", .key = "sfx_backend", .note = "applies now",
         .values = {{"auto", "Auto"}, {"opl", "OPL"}, {"sb-dac", "SB DAC"}, {"mt32-sfx", "MT-32"}, {"gm-sfx", "GM"},
                    {"midi", "MIDI"}, {"none", "Off"}}},
        back_row()}},
      {"bug_report", "BUG REPORT",
       {{.id = "tag", .kind = "choice", .label = "Tag", .key = "report.tag",
         .values = {{"collision"}, {"visual"}, {"gameplay"}, {"entity"}, {"audio"}, {"crash"}, {"other"}}},
        {.id = "repro", .kind = "choice", .label = "Repro", .key = "report.repro",
         .values = {{"every", "Every"}, {"sometimes", "Sometimes"}, {"once", "Once"}, {"unknown", "Unknown"}}},
        {.id = "description", .kind = "text", .label = "Notes", .key = "report.description"}, back_row()}},
      {"cheat_bonus", "SPAWN BONUS",
       {action("b0", "Spring", "cheat_bonus_0"), action("b1", "Bomb", "cheat_bonus_1"),
        action("b2", "Timer", "cheat_bonus_2"), action("b3", "Extra life", "cheat_bonus_3"),
        action("b4", "Shield", "cheat_bonus_4"), action("b5", "Axe", "cheat_bonus_5"), back_row()}},
      {"cheats", "CHEATS",
       {{.id = "god", .kind = "toggle", .label = "God mode", .key = "cheat.god"},
        {.id = "autofire", .kind = "choice", .label = "Autofire", .key = "autofire", .note = "hold to swing",
         .values = {{"off", "Off"}, {"slow", "Slow"}, {"medium", "Medium"}, {"fast", "Fast"}}},
        submenu("spawn_bonus", "Spawn bonus", "cheat_bonus"), action("refill", "Refill energy", "cheat_refill"),
        {.id = "start_level", .kind = "choice", .label = "Warp to level", .key = "cheat.start_level",
         .values = {{"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6"}, {"7"}}},
        action("warp", "Warp!", "cheat_warp"), back_row()}},
      {"controls", "CONTROLS",
       {{.id = "button_layout", .kind = "choice", .label = "Button layout", .key = "button_layout", .note = "applies now",
         .values = {{"xbox", "Xbox"}, {"nintendo", "Nintendo"}, {"custom", "Custom"}}},
        submenu("controls_pad", "Gamepad", "controls_pad"), submenu("controls_keys", "Keyboard", "controls_keys"),
        submenu("controls_shortcuts", "Shortcuts", "controls_shortcuts"),
        action("reset_controls", "Reset all", "reset_controls"), back_row()}},
      {"controls_keys", "KEYBOARD",
       {binding("key_left", "Left"), binding("key_right", "Right"), binding("key_up", "Jump"),
        binding("key_down", "Down"), binding("key_attack", "Attack"), binding("key_pause", "Pause"),
        binding("key_quit", "Quit"), action("reset_keys", "Reset to defaults", "reset_keys"), back_row()}},
      {"controls_pad", "GAMEPAD",
       {binding("pad_jump", "Jump", kPadButtons), binding("pad_attack", "Attack", kPadButtons),
        binding("pad_pause", "Pause", kPadButtons), binding("pad_back", "Menu back", kPadButtons),
        action("reset_pad", "Reset to layout", "reset_pad"), back_row()}},
      {"controls_shortcuts", "SHORTCUTS",
       // The button names are padded to 8 characters so that the functions line up in the sprite font.
       {readout("sc0", "Hold Select, then press:"), readout("sc1", "R1      Quicksave"),
        readout("sc2", "L1      Quickload"), readout("sc3", "Top     Cheats, if on"),
        readout("sc4", "Left    Bug report"), readout("sc5", "Keyboard: F6 save, F9 load,"),
        readout("sc6", "F7 cheats, F5 bug report"), back_row()}},
      {"dev", "DEV CONSOLE",
       {action("warp", "Warp", "warp", "level / screen"), action("replay", "Replay scenario", "replay_scenario"),
        {.id = "dbg_collision", .kind = "toggle", .label = "Collision", .key = "dev.collision"},
        {.id = "dbg_entities", .kind = "toggle", .label = "Entities", .key = "dev.entities"},
        {.id = "dbg_perf", .kind = "toggle", .label = "Perf", .key = "dev.perf"},
        {.id = "audio_ab", .kind = "choice", .label = "Audio backend", .key = "dev.audio_backend",
         .values = {{"mt32-builtin", "MT-32"}, {"gm-builtin", "GM"}, {"opl", "AdLib"}, {"off", "Off"}}},
        action("bug_report", "Bug report (F5)", "bug_report"), readout("readout", "seed / lcg / frame / x,y"),
        {.id = "close", .kind = "back", .label = "Close"}}},
      {"main", "VARDOKE",
       {{.id = "start", .kind = "action", .label = "Start Game", .key = "menu.start_level", .action = "start_game",
         .values = {{"1", "Level 1"}, {"2", "Level 2"}, {"3", "Level 3"}, {"4", "Level 4"}, {"5", "Level 5"},
                    {"6", "Level 6"}, {"7", "Level 7"}}},
        action("continue", "Continue", "continue", "load save"), submenu("options", "Options", "options"),
        submenu("about", "About", "about"), action("quit", "Quit", "quit_desktop")}},
      {"options", "OPTIONS",
       {{.id = "preset", .kind = "choice", .label = "Style", .key = "preset",
         .values = {{"dos", "Classic DOS"}, {"hd", "Enhanced HD"}}},
        submenu("audio", "Audio", "audio"), submenu("video", "Video", "video"),
        submenu("controls", "Controls", "controls"), back_row()}},
      {"pause", "PAUSED",
       {action("resume", "Resume", "resume"), action("save_game", "Save Game", "save_game"),
        action("load_game", "Load Game", "load_game"), submenu("options", "Options", "options"),
        submenu("cheats", "Cheats", "cheats"), action("restart_level", "Restart Level", "restart_level"),
        submenu("quit", "Quit", "quit")}},
      {"pause_boss", "PAUSED",
       {action("resume", "Resume", "resume"), submenu("options", "Options", "options"),
        action("restart_level", "Restart Fight", "restart_level"), submenu("quit", "Quit", "quit")}},
      {"quit", "QUIT",
       {action("quit_title", "Quit to Title", "quit_title"), action("quit_desktop", "Exit Game", "quit_desktop"),
        back_row()}},
      {"video", "VIDEO",
       {{.id = "hd_profile", .kind = "choice", .label = "Upscaler", .key = "hd_profile", .note = "live",
         .values = {{"native", "Off"}, {"retro", "Nearest"}, {"smooth", "Scale2x/3x"}, {"eagle", "Eagle"},
                    {"xbrz", "xBRZ"}, {"mmpx", "MMPX"}, {"omniscale", "OmniScale"}}},
        {.id = "aspect", .kind = "choice", .label = "Aspect", .key = "aspect", .note = "live",
         .values = {{"keep", "Keep"}, {"widescreen", "Widescreen"}, {"4:3", "4:3"}, {"stretch", "Stretch"}}},
        {.id = "render_scale", .kind = "choice", .label = "Render scale", .key = "render_scale", .note = "applies now",
         .values = {{"2"}, {"3"}, {"4"}, {"5"}, {"6"}}},
        readout("hd_runs", "Runs", "hd_runs"),
        {.id = "output_filter", .kind = "choice", .label = "Filter", .key = "output_filter", .note = "live",
         .values = {{"nearest", "Nearest"}, {"sharp", "Sharp"}}},
        {.id = "fullscreen", .kind = "toggle", .label = "Fullscreen", .key = "fullscreen"}, back_row()}},
  };
  // The same static vector is returned each time, so callers must not hold on to anything they
  // expect to change.
  return rows;
}

}  // namespace vardoke::presentation

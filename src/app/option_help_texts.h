/*
 * Each constant is one option's ready-to-print help, ending in a newline, so a help screen is just
 * the blocks it wants, joined in the order it picks. Nothing orders or links the blocks. Their
 * columns are kept by hand in the literal spaces, so renaming an option or placeholder means
 * re-padding the text after it. Several defaults quoted here repeat values held in code elsewhere
 * (the settings tables, PlaySettings and CliArgs), and the text does not follow them if those
 * change.
 */
#pragma once
// The help text of each command-line option: preformatted lines, the option and its value placeholder
// padded to column 26, continuation lines indented to the text column.

namespace vardoke::app::help {

// Short options get a two-space margin and long-only ones a six-space margin, so every long name
// starts at the same column.
inline constexpr const char* help =
    "  -h, --help              Show this help and exit.\n";
inline constexpr const char* version =
    "      --version           Print version and exit.\n";
// The "." default matches CliArgs::game_dir; the quotes around it are escaped inside the literal.
inline constexpr const char* game_dir =
    "      --game-dir <dir>    Directory with the game files (default: \".\",\n"
    "                          then the machine's Retroshelf install if present).\n";
inline constexpr const char* play =
    "      --play              Launch the game.\n";
// 0 and 8 bracket the seven play levels; CliArgs::level starts at -1, outside this 0-8 range.
inline constexpr const char* level =
    "      --level <n>         Sequence position to start at: 0 = intro/\n"
    "                          title, 1-7 = play levels (display numbering),\n"
    "                          8 = win ending.  Default: the intro/title;\n"
    "                          an explicit level jumps straight in.\n";
inline constexpr const char* fullscreen =
    "  -f, --fullscreen        Start in desktop-fullscreen (Alt+Enter toggles).\n";
// The off default is CliArgs::vsync = false; the --vga-scan text notes that classic runs imply
// vsync anyway.
inline constexpr const char* vsync =
    "      --vsync             Request display vsync (off by default; the\n"
    "                          driver may silently ignore it).\n";
// The on default matches PlaySettings::vga_scan = true; --no-vga-scan has no block of its own in
// this namespace.
inline constexpr const char* vga_scan =
    "      --vga-scan          Classic-mode VGA scanout: re-present the\n"
    "                          held frame every display refresh between\n"
    "                          18.2 Hz ticks (like real VGA scanning VRAM\n"
    "                          at 70 Hz).  DEFAULT ON for classic runs\n"
    "                          (implies vsync there); --no-vga-scan opts\n"
    "                          out.  No effect under enhanced/HD\n"
    "                          (smooth-motion covers it).\n";
// gpu and cpu are not among the word settings in setting_values' kWords table.
inline constexpr const char* display_mode =
    "      --display-mode <m>  Window scaling path: gpu|cpu (default: gpu).\n"
    "                          gpu = GPU (accelerated) scaling; cpu = software\n"
    "                          renderer (escape hatch on some setups).\n";
// "smooth-motion" is broken at its hyphen across two lines to keep the text column.
inline constexpr const char* transitions =
    "      --transitions <m>   Screen-transition mode: smooth|classic\n"
    "                          (default: smooth).  classic forces smooth-\n"
    "                          motion off; smooth keeps it.  Auto-classic\n"
    "                          under --trace; --replay keeps smooth.\n";
// At eight lines this is the longest block, and with sfx_backend's it is one of the only two that
// hold a non-ASCII character (an em dash in UTF-8).
inline constexpr const char* aspect =
    "      --aspect <m>        Pixel aspect mode: keep|4:3|stretch|widescreen\n"
    "                          (default: keep).  keep = square pixels +\n"
    "                          black bars; 4:3 = CRT-like vertical stretch;\n"
    "                          stretch = fill window, no bars; widescreen\n"
    "                          (enhanced only) peeks adjacent screens into\n"
    "                          the side margins — its default window takes\n"
    "                          the desktop's shape, since a 16:10 one has\n"
    "                          no margins to show.\n";
// The placeholder <m> ends just before column 26, so the text follows after a single space instead
// of the usual padding.
inline constexpr const char* output_filter =
    "      --output-filter <m> nearest|sharp (default: nearest).  sharp:\n"
    "                          a window that is not a whole multiple of\n"
    "                          the picture keeps every pixel one size.\n";
// The speeds are kAutofire in setting_values.cpp without "off", which is --no-autofire here; the
// square brackets mark the value as optional.
inline constexpr const char* autofire =
    "      --autofire [speed]  Hold the attack key to keep swinging (no\n"
    "                          mashing): slow|medium|fast (bare = fast;\n"
    "                          fast matches the boss-fight feel).  Saved\n"
    "                          to config; --no-autofire turns it off.\n";
// These card words are a list of their own: sb and adlib appear in neither kMusicDevices nor
// kSfxBackends.
inline constexpr const char* sound_card =
    "      --sound-card <c>    The sound setup, by the card a 1991 player\n"
    "                          knew: auto|sb (Sound Blaster: FM music,\n"
    "                          digital effects)|adlib (FM music and\n"
    "                          effects)|mt32|gm|midi (external)|off.  Sets\n"
    "                          --music-device and --sfx-backend; either\n"
    "                          one given as well wins.\n";
// The seven words match kMusicDevices in order; mt32 is one of kMusicAliases, which also takes gm
// and off without naming them here.
inline constexpr const char* music_device =
    "      --music-device <d>  Music backend: auto|mt32-builtin|gm-builtin|opl|\n"
    "                          none|host-midi|gm-host (default: auto).  host-midi\n"
    "                          (alias mt32) streams raw MT-32 MIDI to a real MIDI\n"
    "                          OUT port; gm-host streams GM-translated MIDI (for\n"
    "                          the Windows GS Wavetable synth).  On Windows, auto\n"
    "                          falls back to gm-host before OPL when no MT-32\n"
    "                          ROMs or SoundFont are found.\n";
inline constexpr const char* midi_port =
    "      --midi-port <name>  Host MIDI OUT port for host-midi / gm-host\n"
    "                          (default: first port, preferring MT-32/MUNT).\n";
inline constexpr const char* list_midi_ports =
    "      --list-midi-ports   List available MIDI OUT ports and exit.\n";
// The word list overflows the first line, so "none" wraps onto a line by itself; the seven words
// match kSfxBackends in order.
inline constexpr const char* sfx_backend =
    "      --sfx-backend <b>   SFX backend: auto|opl|sb-dac|mt32-sfx|gm-sfx|midi|\n"
    "                          none\n"
    "                          (default: auto — pairs to the music device).\n";
inline constexpr const char* rom_dir =
    "      --rom-dir <dir>     MT-32/CM-32L ROM directory (mt32-builtin).\n";
// Unlike most blocks the placeholder M is bare, not in angle brackets; the words are kMt32Models,
// and the settings table also takes an empty value.
inline constexpr const char* mt32_model =
    "      --mt32-model M      MT-32 ROM set: auto|cm32l|mt32 (default auto:\n"
    "                          CM-32L when its ROMs are present).\n";
inline constexpr const char* soundfont =
    "      --soundfont <file>  SoundFont (.sf2) for gm-builtin.\n";
// The 48000 fallback is the zero_means text of the audio_rate row in kRanges, which takes
// 8000-192000 or 0.
inline constexpr const char* audio_rate =
    "      --audio-rate <hz>   Mixer/synth sample rate (default: device\n"
    "                          preference, else 48000).\n";
// The 2048 default and the power-of-two rule match kRanges and rounded_audio_buffer, which rounds
// down inside 64-16384: 3000 becomes 2048.
inline constexpr const char* audio_buffer =
    "      --audio-buffer <n>  Mixer buffer in sample frames, power of two\n"
    "                          (default: 2048).\n";
inline constexpr const char* enhanced =
    "      --enhanced          Enable enhanced mode (all effects).\n";
inline constexpr const char* enhance =
    "      --enhance <list>    Deprecated: the per-feature names no longer\n"
    "                          select a subset.  Any listed name simply\n"
    "                          turns enhanced mode on.\n";
// xbr is named only as the former name of xbrz and is not among the seven listed words.
inline constexpr const char* hd_profile =
    "      --hd-profile <p>    HD upscaler profile: native|retro|smooth|\n"
    "                          eagle|xbrz|mmpx|omniscale (default: omniscale).\n"
    "                          At x3, smooth, eagle and mmpx all run Scale3x;\n"
    "                          at x4 they run twice.  xbr is now xbrz.\n";
// 2-6 are kLowestRenderScale and kHighestRenderScale; clamped_render_scale takes the nearest, so 7
// draws at x6 and 1 at x2.
inline constexpr const char* render_scale =
    "      --render-scale <n>  Integer render scale of the enhanced picture:\n"
    "                          2-6 (default: 4); outside that, the nearest.\n"
    "                          smooth, eagle and mmpx draw at most x4.\n";
inline constexpr const char* hd_font =
    "      --hd-font <f>       HD vector text face: freckle|noto\n"
    "                          (default: freckle).  Needs enhanced mode.\n";
inline constexpr const char* banner_fx =
    "      --banner-fx <e>     Enhanced banner colour effect: caveman|fire|\n"
    "                          rainbow|gold|pulse (default: caveman).\n";
inline constexpr const char* window =
    "      --window <WxH>      Force window pixel size, e.g. 1680x720 (~21:9)\n"
    "                          to simulate an ultrawide widescreen viewport\n"
    "                          on a narrower display.\n";
inline constexpr const char* start_screen =
    "      --start-screen <n>  DEBUG: enter a surface level at screen n (e.g.\n"
    "                          the last screen) instead of 0.  Clamped to the\n"
    "                          level's screen count.\n";
// The four names are the four rows of profile_table; probe_panel checks --profile and
// --default-profile for the two handheld ones.
inline constexpr const char* profile =
    "      --profile <name>    Built-in profile: dos|hd, or on a handheld\n"
    "                          dos-handheld|hd-handheld (scale and aspect\n"
    "                          follow the panel).  Overrides the\n"
    "                          saved config (CLI flags still win): dos =\n"
    "                          byte-faithful; hd = full enhanced +\n"
    "                          widescreen peeks (add --aspect 4:3 for the\n"
    "                          classic CRT look).\n";
// Name and placeholder reach column 30, past the text column, so the text starts on its own line
// at column 26.
inline constexpr const char* default_profile =
    "      --default-profile <name>\n"
    "                          A launcher's device defaults: applied BELOW\n"
    "                          the saved config, so the player's own\n"
    "                          choices win.  Also decides what Classic and\n"
    "                          Enhanced mean in the menu.\n";
inline constexpr const char* no_config =
    "      --no-config         Ignore the saved config file for this run.\n";
// --no-config and --save-config set CliArgs::no_config and CliArgs::save_config, both false by
// default.
inline constexpr const char* save_config =
    "      --save-config       Persist the effective CLI settings to the config\n"
    "                          file, then continue.\n";
inline constexpr const char* replay =
    "      --replay <file>     Replay recorded inputs (with --play).\n";
inline constexpr const char* trace =
    "      --trace <file>      Write a per-frame trace (with --play).\n";
// The longer option name pushes this block's text, and its continuation line, to column 30 instead
// of 26.
inline constexpr const char* record_inputs =
    "      --record-inputs <file>  Write live inputs as replay-schema JSONL\n"
    "                              (with --play; re-playable via --replay).\n";
inline constexpr const char* cheats =
    "      --cheats            Enable test cheats: number keys 1-6 grant a\n"
    "                          power-up (1=Spring..6=Axe). Off during replay.\n";
inline constexpr const char* god =
    "      --god               999 energy + never out of lives; normal\n"
    "                          ghost/respawn on a fall (debug).\n"
    "                          Off during replay.\n";
inline constexpr const char* debug_collision =
    "      --debug-collision   Tint solid collision cells (dev overlay).\n";
inline constexpr const char* debug_entities =
    "      --debug-entities    Box every active entity (dev overlay).\n";
inline constexpr const char* debug_perf =
    "      --debug-perf        Show FPS + frame time (dev overlay).\n";
inline constexpr const char* play_frames =
    "      --play-frames <n>   Run the game for n frames then exit (default: -1,\n"
    "                          unlimited).\n";
inline constexpr const char* play_shot =
    "      --play-shot <file>  Save a screenshot of the game to <file>.\n";
inline constexpr const char* play_shot_frame =
    "      --play-shot-frame <n>   Frame at which to capture --play-shot\n"
    "                              (default: 1).\n";
inline constexpr const char* render_audio =
    "      --render-audio <smf>    Render a MIDI file through the synth and\n"
    "                              print a digest, or write --render-audio-out.\n";
// This block and render_audio_secs align at column 34, the widest text column in the file.
inline constexpr const char* render_audio_out =
    "      --render-audio-out <wav>    WAV destination for the two render\n"
    "                                  commands (default: print a digest).\n";
inline constexpr const char* render_audio_secs =
    "      --render-audio-secs <s>     Render duration (default: 2).\n";
// <id|all> is the only placeholder that lists its choices inside the brackets.
inline constexpr const char* render_sfx =
    "      --render-sfx <id|all>   Render an AdLib sound effect the way the\n"
    "                              engine plays it; needs --game-dir.\n";

}  // namespace vardoke::app::help

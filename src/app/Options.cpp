/*
 * Turns the command line into an Options value, or into an error text when an argument is wrong.
 * ParseOptions walks the arguments once from left to right and stops at the first bad one. Options
 * that need a value fetch it through a small helper that also moves the loop forward, and numbers
 * and sizes go through range checks before they are narrowed to their final types. Flags only
 * record what was asked; acting on them is left to the caller.
 */
#include "app/Options.h"

#include <charconv>
#include <cstring>

namespace app {

namespace {

// Accepts a decimal number only when it fills the whole text and lies within min and max, both
// included. "300" passes, while "300x", "+5", " 7" and an empty text fail, as does a number too
// large for long long. `out` may already hold a number that is then rejected for its range, so use
// it only after true.
bool ParseInt(const char* text, long long min, long long max, long long& out) {
    const char* end = text + std::strlen(text);
    auto [ptr, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && ptr == end && out >= min && out <= max;
}

// "540x960": two whole numbers of pixels, each from 16 to 16384.
std::optional<ScreenSize> ParseSize(const std::string& text) {
    // Splits at the first lowercase x: "540x960" gives "540" and "960". In "540x960x2" the second
    // part is "960x2", which ParseInt refuses because of the trailing characters; "540x" fails on
    // its empty second part.
    size_t x = text.find('x');
    long long w = 0, h = 0;
    if (x == std::string::npos || !ParseInt(text.substr(0, x).c_str(), 16, 16384, w) ||
        !ParseInt(text.substr(x + 1).c_str(), 16, 16384, h)) {
        return std::nullopt;
    }
    return ScreenSize{static_cast<int>(w), static_cast<int>(h)};
}

} // namespace

// Written by hand and not derived from the parser, so an option added to ParseOptions needs its
// line here too. The text is a string literal, which the caller must not free.
const char* UsageText() {
    return "usage: gridmill [options]          play in a window\n"
           "       gridmill check-assets       validate tables, templates, pictures and pool keys\n"
           "options:\n"
           "  --headless            no window, no sound, simulated clock\n"
           "  --autoplay            the built-in player plays the game\n"
           "  --missions N          stop after N completed missions\n"
           "  --frames N            stop after N frames\n"
           "  --seed S              random seed\n"
           "  --data-dir DIR        where the save file lives\n"
           "  --assets DIR          asset root\n"
           "  --screenshot FILE.png write the last frame, rendered offscreen\n"
           "  --report FILE.json    what happened: missions, runs, gold, cubes, frame times\n"
           "  --ads desktop         play against the desktop stand-in of the ad SDK\n"
           "  --size WxH            window and screenshot size in pixels (headless too), e.g. 540x960\n"
           "  --verbose             log every line, not only warnings and errors\n"

           "  --offers WHEN         the built-in player takes the finish screen's offers never, always or\n"
           "                        sometimes (the default)\n";
}

// Starts at 1 because argv[0] is the program's name. When an option is repeated, its last value
// wins. `error` is written only on the paths that return nothing.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Advances the loop's own index, so the value is not read again as an option: for
        // "--frames 300" at index 1 it returns argv[2] and leaves i at 2, and the loop continues
        // at 3. It fills in `error` itself, so callers just return on null.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        long long n = 0;
        if (arg == "check-assets") {
            // Only a flag, so the word may stand before or after other options.
            o.checkAssets = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--autoplay") {
            o.autoplay = true;
        } else if (arg == "--verbose") {
            o.verbose = true;
        } else if (arg == "--size") {
            const char* v = value();
            if (!v) {
                return std::nullopt;
            }
            o.size = ParseSize(v);
            if (!o.size) {
                error =
                    "--size needs WIDTHxHEIGHT in pixels (16 to 16384 each), got \"" + std::string(v) + "\"";
                return std::nullopt;
            }
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad argument later in the line still yields an
            // error instead of the help flag.
            o.help = true;
        } else if (arg == "--missions" || arg == "--frames" || arg == "--seed") {
            const char* v = value();
            if (!v) {
                return std::nullopt;
            }
            // The limits are the largest values of uint32_t and int, which keeps the casts below
            // from losing anything. The seed may be 0; a limit on missions or frames must be at
            // least 1.
            long long max = arg == "--seed" ? 4294967295LL : 2147483647LL;
            if (!ParseInt(v, arg == "--seed" ? 0 : 1, max, n)) {
                error = arg + " needs a whole number, got \"" + v + "\"";
                return std::nullopt;
            }
            if (arg == "--missions") {
                o.missions = static_cast<int>(n);
            } else if (arg == "--frames") {
                o.frames = static_cast<int>(n);
            } else {
                o.seed = static_cast<uint32_t>(n);
            }
        } else if (arg == "--ads") {
            const char* v = value();
            if (!v) {
                return std::nullopt;
            }
            if (std::string(v) != "desktop") {
                error = "--ads knows only \"desktop\", got \"" + std::string(v) + "\"";
                return std::nullopt;
            }
            o.ads = v;
        } else if (arg == "--offers") {
            const char* v = value();
            if (!v) {
                return std::nullopt;
            }
            std::string when = v;
            // Checked here so that a misspelled word ends in an error message instead of reaching
            // ParseOfferPolicy.
            if (when != "never" && when != "always" && when != "sometimes") {
                error = "--offers takes never, always or sometimes, got \"" + when + "\"";
                return std::nullopt;
            }
            o.offers = when;
        } else if (arg == "--data-dir" || arg == "--assets" || arg == "--screenshot" || arg == "--report") {
            const char* v = value();
            if (!v) {
                return std::nullopt;
            }
            // The last branch catches whatever the others do not name. A new text option therefore
            // needs its own branch here as well as a place in the condition above, or its value
            // would land in the report path.
            std::string& target = arg == "--data-dir"     ? o.dataDir
                                  : arg == "--assets"     ? o.assetsDir
                                  : arg == "--screenshot" ? o.screenshot
                                                          : o.report;
            target = v;
        } else {
            error = "unknown argument \"" + arg + "\"";
            return std::nullopt;
        }
    }
    return o;
}

} // namespace app

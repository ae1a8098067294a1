#include "bench/subtitle_generator.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <string_view>
#include <vector>

#include "tests/subtitle_files.h"

namespace cuewright::bench {

namespace {

// Words by their length in characters (index 0 holds the one-letter words).
const std::array<std::vector<std::string_view>, 8> kWords = {{
    {"a", "y", "à", "I", "o"},
    {"le", "la", "un", "on", "is", "it", "où", "çà"},
    {"les", "une", "pas", "the", "and", "été", "you", "mot"},
    {"mais", "dans", "avec", "père", "déjà", "what", "this", "très"},
    {"alors", "après", "règle", "there", "about", "voilà", "never", "frère"},
    {"maison", "prière", "before", "little", "people", "garçon", "thèmes", "côtés!"},
    {"demain.", "quelque", "société", "nothing", "already", "élégant", "morning", "château"},
    {"personne", "pourquoi", "tomorrow", "question", "derrière", "everyone", "première", "hôpital!"},
}};

class Draw {
public:
    explicit Draw(std::uint32_t seed) : random_(seed) {}
    // A whole number in [0, n), the same on every platform.
    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(random_() % n); }
    bool one_in(std::uint32_t n) { return below(n) == 0; }

private:
    std::mt19937 random_;
};

std::string_view word_of(Draw& draw, std::size_t length) {
    const auto& words = kWords[length - 1];
    return words[draw.below(static_cast<std::uint32_t>(words.size()))];
}

// A line of `length` or `length` - 1 characters made of words.
std::string text_line(Draw& draw, std::size_t length) {
    std::string line;
    std::size_t used = 0;
    for (;;) {
        const std::size_t room = used == 0 ? length : length - used - std::min<std::size_t>(length - used, 1);
        if (room == 0 || used + 1 >= length) break;
        std::size_t word_length = 1 + draw.below(kWords.size());
        if (word_length > room) word_length = std::min(room, kWords.size());
        if (used > 0) line += ' ';
        line += word_of(draw, word_length);
        used += word_length + (used > 0);
    }
    return line;
}

void append_timecode(std::string& out, std::uint64_t ms, char separator = ',') {
    out += testing::timecode(static_cast<std::int64_t>(ms), separator);
}

// A time line of some odd kind, for the varied files.
void append_odd_time_line(std::string& out, Draw& draw, std::uint64_t start, std::uint64_t end) {
    char text[96];
    switch (draw.below(8)) {
        case 0:  // "." as the decimal sign
            append_timecode(out, start, '.');
            out += " --> ";
            append_timecode(out, end, '.');
            break;
        case 1:  // fields of one digit, a fraction of one or none
            std::snprintf(text, sizeof text, "%u:%u:%u,%u --> %u:%u:%u",
                          static_cast<unsigned>(start / 3600000), static_cast<unsigned>(start / 60000 % 60),
                          static_cast<unsigned>(start / 1000 % 60), static_cast<unsigned>(start % 1000 / 100),
                          static_cast<unsigned>(end / 3600000), static_cast<unsigned>(end / 60000 % 60),
                          static_cast<unsigned>(end / 1000 % 60));
            out += text;
            break;
        case 2:  // a tail after the end time
            append_timecode(out, start);
            out += " --> ";
            append_timecode(out, end);
            out += draw.one_in(2) ? "  X1:100 X2:620 Y1:40 Y2:80" : "\tposition:10%";
            break;
        case 3:  // not of the form: read at the fixed positions
            append_timecode(out, start);
            out[out.size() - 5] = 'o';
            out += " --> ";
            append_timecode(out, end);
            out += "x";
            break;
        case 4:  // hours beyond the range, or below zero
            out += draw.one_in(2) ? "123:00:00,000 --> 124:00:00,500" : "-00:00:01,000 --> 00:00:01,000";
            break;
        case 5:  // no spaces around the arrow: not a time line at all
            append_timecode(out, start);
            out += "-->";
            append_timecode(out, end);
            break;
        case 6:  // blanks around, a short line
            out += " \t";
            append_timecode(out, start);
            out += " --> 1:2:3 \t";
            break;
        default:  // fields beyond their usual range
            out += "00:75:99,9999 --> ";
            append_timecode(out, end);
            break;
    }
}

constexpr std::uint64_t kNinetyNineHours = std::uint64_t{99} * 3600 * 1000;

}  // namespace

std::string generate_subtitles(std::size_t count, std::uint32_t seed, Shape shape) {
    Draw draw(seed);
    const bool varied = shape == Shape::Varied;
    // Steps that keep the last subtitle below 99 hours.
    const std::uint64_t step =
        std::max<std::uint64_t>(4, (kNinetyNineHours - 10'000) / std::max<std::size_t>(count, 1));
    std::string out;
    out.reserve(count * 96);
    if (varied && draw.one_in(2)) out += "\xEF\xBB\xBF";
    std::string_view end_of_line = "\r\n";
    const auto line = [&](std::string_view text) {
        out += text;
        if (varied && draw.one_in(4))
            end_of_line = std::array<std::string_view, 3>{"\r\n", "\n", "\r"}[draw.below(3)];
        out += end_of_line;
    };
    for (std::size_t i = 1; i <= count; ++i) {
        const std::uint64_t start = 1000 + (i - 1) * step + draw.below(static_cast<std::uint32_t>(step / 4));
        const std::uint64_t end = start + step / 2 + draw.below(static_cast<std::uint32_t>(step / 4));
        const bool odd = varied && draw.one_in(3);
        if (varied && draw.one_in(20)) line(draw.one_in(2) ? "; a comment" : "  ");
        std::string index = std::to_string(i);
        if (odd && draw.one_in(4)) index.insert(0, " \t").append("  ");
        line(index);
        if (varied && draw.one_in(40)) continue;  // an index line with no time line after it
        std::string time_line;
        if (odd)
            append_odd_time_line(time_line, draw, start, end);
        else {
            append_timecode(time_line, start);
            time_line += " --> ";
            append_timecode(time_line, end);
        }
        line(time_line);
        const std::uint32_t texts = varied ? draw.below(4) : 1 + draw.below(2);
        for (std::uint32_t t = 0; t < texts; ++t) {
            if (varied && draw.one_in(15)) {
                line(std::array<std::string_view, 4>{"2012", "  padded text  ", "a: b --> c",
                                                     ";"}[draw.below(4)]);
                continue;
            }
            line(text_line(draw, 20 + draw.below(26)));
        }
        line("");
    }
    return out;
}

}  // namespace cuewright::bench

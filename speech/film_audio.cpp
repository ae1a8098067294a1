/*
 * Runs ffmpeg as a child process and cuts its output into frames of 160 samples. The film is
 * opened once as a check, then start() spawns ffmpeg with one pipe for samples and one for its
 * report, and run() polls both until they end. Frames reach the listener on the calling thread;
 * the report supplies the film's length for progress and the reason when ffmpeg fails. A process
 * id of 0 means that no child is left to stop, and the destructor relies on this to end ffmpeg
 * when run() is left early.
 */
#include "speech/film_audio.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "core/files/file_error.h"
#include "core/messages/failure.h"
#include "core/platform/linux/descriptor.h"
#include "core/text/paths.h"

extern char** environ;

namespace cuewright {

namespace {

// What ffmpeg says is kept up to this size: its report on the input comes
// first, an error last.
constexpr std::size_t kKeptReport = std::size_t{16} * 1024;
constexpr std::size_t kFramesPerProgress = 100;

Failure film_failure(const std::filesystem::path& film, std::string_view what, std::string_view advice) {
    return Failure(
        {"Cannot read the film ", path_part(film), ": " + std::string(what) + ". " + std::string(advice)});
}

// The film is opened here first, so that a missing or unreadable file is
// named in the program's own words rather than ffmpeg's.
void check_readable(const std::filesystem::path& film) {
    const Descriptor file(::open(film.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status {};
    // Opening a directory for reading succeeds, so it takes the fstat to turn one away.
    const int error = !file                               ? errno
                      : ::fstat(file.get(), &status) != 0 ? errno
                      : S_ISDIR(status.st_mode)           ? EISDIR
                                                          : 0;
    if (error != 0) {
        throw input_error(utf8_of(film.filename()), std::filesystem::absolute(film).parent_path(), error,
                          "Check the film's name and folder.");
    }
}

// "Duration: 01:52:03.40," in ffmpeg's report on the input; 0 when absent.
double reported_length(const std::string& report) {
    const auto at = report.find("Duration: ");
    if (at == std::string::npos) return 0.0;
    unsigned hours = 0, minutes = 0;
    // For "01:52:03.40" the sum is 3600 + 3120 + 3 + 0.40 = 6723.4 seconds. A length given as
    // "N/A" fails the test of the colons and gives 0.
    double seconds = 0.0;
    // The report's numbers are ffmpeg's own, always with a "." whatever the locale.
    const std::string field = report.substr(at + 10, 11);
    if (field.size() < 11 || field[2] != ':' || field[5] != ':' || field[8] != '.') return 0.0;
    hours = unsigned(std::stoul(field.substr(0, 2)));
    minutes = unsigned(std::stoul(field.substr(3, 2)));
    seconds = double(std::stoul(field.substr(6, 2))) + double(std::stoul(field.substr(9, 2))) / 100.0;
    return hours * 3600.0 + minutes * 60.0 + seconds;
}

// The last line ffmpeg wrote, which says why it stopped.
std::string last_line(const std::string& report) {
    // Trailing line breaks are skipped first: "a\nb\n" gives "b", not an empty line.
    std::size_t end = report.find_last_not_of("\r\n");
    if (end == std::string::npos) return "no reason given";
    const std::size_t start = report.find_last_of("\r\n", end);
    return report.substr(start == std::string::npos ? 0 : start + 1,
                         end - (start == std::string::npos ? 0 : start + 1) + 1);
}

// Owns one ffmpeg run: start() once, then run() once. It keeps a reference to the film's path,
// which must outlive it.
class Decoder {
public:
    explicit Decoder(const std::filesystem::path& film) : film_(film) {}

    ~Decoder() {
        // After wait() the id is 0, so a finished child is neither signalled nor waited for again.
        if (pid_ > 0) {
            // The pipes closed first: an ffmpeg blocked writing to a full one
            // is freed by the broken pipe, whatever it does with the signal.
            samples_.reset();
            report_.reset();
            ::kill(pid_, SIGTERM);
            wait();
        }
    }

    void start() {
        std::array<int, 2> out{}, err{};
        if (::pipe2(out.data(), O_CLOEXEC) != 0 || ::pipe2(err.data(), O_CLOEXEC) != 0)
            throw film_failure(film_, "no pipe to ffmpeg could be made",
                               "Close some programs and try again.");
        samples_ = Descriptor(out[0]);
        report_ = Descriptor(err[0]);
        // The parent's write ends close when start() returns. If they stayed open, the pipes would
        // never report their end and run() would wait forever.
        const Descriptor samples_end(out[1]), report_end(err[1]);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        // The duplicates on 1 and 2 lose the close-on-exec flag, so ffmpeg keeps these two and
        // none of the original pipe ends.
        posix_spawn_file_actions_adddup2(&actions, samples_end.get(), 1);
        posix_spawn_file_actions_adddup2(&actions, report_end.get(), 2);
        // "file:" so that no name is taken for another of ffmpeg's protocols.
        const std::string input = "file:" + film_.string();
        // The "info" level is needed for the report to hold the Duration line, while "-nostats"
        // keeps running statistics out of it. The output is raw samples without a header, so the
        // first byte read is already sound.
        std::vector<std::string> arguments{"ffmpeg",
                                           "-nostdin",
                                           "-hide_banner",
                                           "-nostats",
                                           "-v",
                                           "info",
                                           "-i",
                                           input,
                                           "-map",
                                           "0:a:0",
                                           "-vn",
                                           "-sn",
                                           "-dn",
                                           "-ac",
                                           "1",
                                           "-ar",
                                           std::to_string(kSampleRate),
                                           "-f",
                                           "s16le",
                                           "-acodec",
                                           "pcm_s16le",
                                           "pipe:1"};
        std::vector<char*> argv;
        argv.reserve(arguments.size() + 1);
        // These pointers lead into the strings of `arguments`, which must stay unchanged until the
        // spawn.
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        // posix_spawnp returns its error number instead of setting errno.
        const int error = ::posix_spawnp(&pid_, "ffmpeg", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (error == ENOENT) {
            // The id is unspecified after a failed spawn; 0 keeps the destructor from signalling
            // some other process.
            pid_ = 0;
            throw film_failure(film_, "the program ffmpeg is not installed",
                               "Install ffmpeg (the Debian package \"ffmpeg\") and try again.");
        }
        if (error != 0) {
            pid_ = 0;
            throw film_failure(film_,
                               "ffmpeg could not be started (" + std::generic_category().message(error) + ")",
                               "Check that ffmpeg runs, then try again.");
        }
    }

    bool run(const FilmListener& listener) {
        // Room for 16 frames: 2560 samples, or 5120 bytes.
        std::vector<std::int16_t> block(16 * kFrameSamples);
        std::size_t filled = 0;  // samples in `block`
        std::size_t frames = 0;
        bool open_samples = true, open_report = true;
        // Both pipes are drained in one loop, because an ffmpeg blocked on a full report pipe
        // would send no more samples.
        while (open_samples || open_report) {
            // poll ignores an entry whose descriptor is -1, so a pipe that has ended no longer
            // wakes the loop.
            std::array<pollfd, 2> fds{pollfd{open_samples ? samples_.get() : -1, POLLIN, 0},
                                      pollfd{open_report ? report_.get() : -1, POLLIN, 0}};
            if (::poll(fds.data(), fds.size(), -1) < 0) {
                if (errno == EINTR) continue;
                throw film_failure(film_, "the pipe from ffmpeg failed", "Try again.");
            }
            // A closed pipe may show only POLLHUP, so that too leads to a read, which then returns
            // 0 and ends the report.
            if (open_report && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) open_report = read_report();
            if (!open_samples || !(fds[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            auto* bytes = reinterpret_cast<char*>(block.data());
            // Fewer than 160 samples are carried over from the last round, so the requested size
            // is never 0, which would look like the end. The bytes are used as native integers,
            // which needs a little-endian machine.
            const ssize_t got =
                ::read(samples_.get(), bytes + filled * 2 + odd_, (block.size() - filled) * 2 - odd_);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                open_samples = false;
                continue;
            }
            // With 100 samples and an odd byte held, reading 400 bytes makes 601: 300 samples and
            // an odd byte. One frame is handed on, and the other 140 samples with that byte, 281
            // bytes in all, move to the front.
            const std::size_t total = filled * 2 + odd_ + std::size_t(got);
            filled = total / 2;
            odd_ = total % 2;
            std::size_t used = 0;
            for (; used + kFrameSamples <= filled; used += kFrameSamples) {
                listener.frame(
                    std::span<const std::int16_t, kFrameSamples>(block.data() + used, kFrameSamples));
                // The count runs over the whole film, so the seconds reported are a total.
                // Returning false here leaves ffmpeg running for the destructor to stop.
                if (++frames % kFramesPerProgress == 0 && listener.progress &&
                    !listener.progress(double(frames) * kSpeechFrameSeconds, length()))
                    return false;
            }
            std::memmove(bytes, bytes + used * 2, (filled - used) * 2 + odd_);
            filled -= used;
        }
        // Both pipes have ended by now, so waiting cannot block on output nobody reads. Samples
        // left over that do not fill a frame are dropped.
        const int status = wait();
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
        if (report_text_.find("matches no streams") != std::string::npos ||
            report_text_.find("does not contain any stream") != std::string::npos)
            throw film_failure(film_, "it has no audio track", "Choose a film with sound.");
        std::string why = last_line(report_text_);
        // ffmpeg names the input first, which the message does already.
        const std::string input = "file:" + film_.string() + ": ";
        if (why.starts_with(input)) why.erase(0, input.size());
        throw film_failure(film_, "ffmpeg cannot decode it (" + why + ")",
                           "Check that the file is a whole film that a player can play.");
    }

private:
    double length() {
        // A length of 0 is looked up again at the next call, since the report may not have arrived
        // yet.
        if (length_ == 0.0) length_ = reported_length(report_text_);
        return length_;
    }

    // Returns false once the report has ended or cannot be read; an interrupted read counts as
    // still open.
    bool read_report() {
        std::array<char, 4096> text{};
        const ssize_t got = ::read(report_.get(), text.data(), text.size());
        if (got < 0 && errno == EINTR) return true;
        if (got <= 0) return false;
        // At 33000 bytes, 8424 are cut from the middle, leaving the first 16384 and the latest
        // 8192. Cutting below the limit spares a cut at each later read.
        report_text_.append(text.data(), std::size_t(got));
        // Keep the start, which has the length, and the latest lines.
        if (report_text_.size() > 2 * kKeptReport)
            report_text_.erase(kKeptReport, report_text_.size() - 2 * kKeptReport + kKeptReport / 2);
        return true;
    }

    int wait() {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        // Once reaped, the id may be given to another process, so it is forgotten at once.
        pid_ = 0;
        return status;
    }

    const std::filesystem::path& film_;
    pid_t pid_ = 0;
    Descriptor samples_, report_;
    std::size_t odd_ = 0;  // a byte of a sample that the pipe cut in two
    std::string report_text_;
    double length_ = 0.0;
};

}  // namespace

bool read_film_audio(const std::filesystem::path& film, const FilmListener& listener) {
    check_readable(film);
    Decoder decoder(film);
    decoder.start();
    return decoder.run(listener);
}

}  // namespace cuewright

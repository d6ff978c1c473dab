// The qmrhost program as a user meets it: its command line, its output, its device lock and its stop on a
// signal, run as a child process on a throw-away device with the test plug-ins.
#include "HostTestSupport.h"

#include <qmr/text.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A file that can't be opened gives an empty string, so a child's output can be read before the
// child has created it.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file below a folder with its size, to see that a run wrote nothing.
std::string Listing(const fs::path& folder) {
    // Folders are listed without a size, so a new empty folder shows up as a difference too.
    std::string out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        out += e.path().string() + (e.is_regular_file() ? " " + std::to_string(e.file_size()) : "") + "\n";
    return out;
}

// qmrhost as a child: its output and error output go to files, so a long run never blocks on a pipe.
class Program {
public:
    // env: "NAME=value" set, "NAME" unset, in the child only.
    Program(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
            const fs::path& cwd = fs::current_path()) {
        // The process id keeps test processes running side by side apart, and the serial keeps
        // several programs of one test apart. Both names are made before the fork, so parent and
        // child agree on them.
        static int serial = 0;
        const std::string stem =
            "qmrhost-program-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
        m_out = fs::temp_directory_path() / (stem + ".out");
        m_err = fs::temp_directory_path() / (stem + ".err");
        m_pid = fork();
        if (m_pid == 0) {
            // This runs after the fork, so the test's own environment stays unchanged. The first
            // '=' splits the word, so a value may hold more of them.
            for (const std::string& e : env) {
                const size_t eq = e.find('=');
                if (eq == std::string::npos)
                    unsetenv(e.c_str());
                else
                    setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
            }
            // _exit leaves without running the exit handlers or flushing the stream buffers the
            // child inherited from the test.
            if (chdir(cwd.c_str()) != 0)
                _exit(126);
            int out = open(m_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int err = open(m_err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // Input from /dev/null ends at once, so "--script -" reads an empty script and doesn't
            // wait for a keyboard.
            int in = open("/dev/null", O_RDONLY);
            dup2(out, 1);
            dup2(err, 2);
            dup2(in, 0);
            std::vector<char*> argv{const_cast<char*>(QMR_HOST_PROGRAM)};
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            // execv finds the end of the arguments by this null pointer.
            argv.push_back(nullptr);
            execv(QMR_HOST_PROGRAM, argv.data());
            // Reached when execv fails, as on success it doesn't return. A test then sees status
            // 127, which no test here expects.
            _exit(127);
        }
    }
    ~Program() {
        // A child that was already waited for must not be signalled, as its process id may belong
        // to another process by then. The check for > 0 covers a failed fork: kill with -1 would
        // reach every process the user may signal.
        if (m_pid > 0 && !m_done) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        // With an error code, remove doesn't throw when a file was never created, which matters in
        // a destructor.
        std::error_code ec;
        fs::remove(m_out, ec);
        fs::remove(m_err, ec);
    }
    // Waits for the end (killed after timeout); the exit status, or -N when signal N ended it.
    int Wait(std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        int status = 0;
        // With WNOHANG, waitpid gives 0 while the child still runs, so the loop can watch the time
        // between checks.
        while (waitpid(m_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                kill(m_pid, SIGKILL);
                // This wait blocks until the killed child is collected and fills the status, so a
                // timeout comes back as -9.
                waitpid(m_pid, &status, 0);
                m_timedOut = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        m_done = true;
        // The two ways to end stay distinct: a host that catches SIGINT and exits by itself gives
        // 128 + 2 = 130, while one ended by the signal gives -2.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    // Until the output holds text; false after timeout or when the program ended.
    bool WaitForOutput(const std::string& text,
                       std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < until) {
            // The whole file is read again on each pass, so text that arrived in several pieces is
            // still found.
            if (Out().find(text) != std::string::npos)
                return true;
            // This collects the child and doesn't keep its status, so the tests check the result
            // with ASSERT_TRUE and don't go on to Wait after false.
            if (waitpid(m_pid, nullptr, WNOHANG) != 0) {
                m_done = true;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    void Signal(int signal) const { kill(m_pid, signal); }
    std::string Out() const { return ReadAll(m_out); }
    std::string Err() const { return ReadAll(m_err); }
    bool TimedOut() const { return m_timedOut; }

private:
    pid_t m_pid = -1;
    // Set once the child has been collected; from then on the destructor leaves its process id
    // alone.
    bool m_done = false;
    bool m_timedOut = false;
    fs::path m_out, m_err;
};

// A throw-away device with the common and setting parsers, both test plug-ins and a storage card.
class ProgramDevice {
public:
    ProgramDevice() {
        hosttest::Install(device, QMR_PARSER_SERVER_DIR, "QMRCommParser.dll");
        hosttest::Install(device, QMR_PARSER_SERVER_DIR, "QMRSettingParse.dll");
        hosttest::Install(device, QMR_HOST_PLUGIN_DIR, "HostTestPage.dll");
        hosttest::Install(device, QMR_HOST_PLUGIN_DIR, "HostTestTip.dll");
        // The card has to exist as a folder for the scripts that take it out and for the check
        // that it came back.
        device.makeDir("Storagecard");
    }
    std::string Root() const { return device.root().string(); }
    // A script file in the device's folder (outside fs/).
    std::string Script(const std::string& name, const std::string& text) const {
        const fs::path path = device.root() / name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a child gets the path.
        std::ofstream(path) << text;
        return path.string();
    }
    qmr::testing::TempDevice device;
};

// Counts line ends, so a result of 1 also means that the single line was finished with a newline.
size_t Lines(const std::string& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

} // namespace

TEST(Program, help_goes_to_the_output_and_bad_command_lines_name_the_word_in_one_line) {
    Program help({"--help"});
    EXPECT_EQ(help.Wait(), 0);
    EXPECT_EQ(help.Err(), "");
    for (const char* want :
         {"--device DIR", "--script FILE|-", "--dump FILE", "--log FILE|-", "-v, --verbose", "--page FILE",
          "--list-subpages", "--no-dialer", "--read-only", "--shots DIR", "-h, --help", "F1, H",
          "T 0-9 ... Enter", "F12, S", "Esc, Q", "host/README.md"})
        EXPECT_NE(help.Out().find(want), std::string::npos) << want;

    // Each text is compared as a beginning, which lets the last case leave out the rest of its
    // message. The line count then makes sure nothing follows the one line.
    struct Case {
        std::vector<std::string> args;
        const char* line;
    } cases[] = {
        {{"--frob"}, "qmrhost: unknown option '--frob' (qmrhost --help lists the options)\n"},
        {{"--script"},
         "qmrhost: option --script needs a value (FILE|-) (qmrhost --help lists the options)\n"},
        {{"--device", "x", "--log"},
         "qmrhost: option --log needs a value (FILE|-) (qmrhost --help lists the options)\n"},
        {{"--list-subpages", "stray"},
         "qmrhost: unexpected argument 'stray' (options start with --) (qmrhost --help lists the options)\n"},
        {{"--device", ""}, "qmrhost: option --device needs a value (DIR), not an empty word"},
    };
    for (const Case& c : cases) {
        Program p(c.args);
        EXPECT_EQ(p.Wait(), 1) << c.line;
        // rfind with position 0 can match at the start alone, so it serves as "starts with".
        EXPECT_EQ(p.Err().rfind(c.line, 0), 0u) << p.Err();
        EXPECT_EQ(Lines(p.Err()), 1u) << p.Err();
        EXPECT_EQ(p.Out(), "");
    }
}

TEST(Program, without_a_display_the_window_is_refused_at_once_with_status_3) {
    ProgramDevice d;
    // The names without '=' are removed in the child, so the test gives the same result on a
    // desktop and on a build machine.
    Program p({"--device", d.Root()}, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    // A host that hung would be killed after 20 seconds and return -9, so the status and TimedOut
    // together show that it gave up by itself.
    EXPECT_EQ(p.Wait(std::chrono::seconds(20)), 3);
    EXPECT_FALSE(p.TimedOut());
    EXPECT_EQ(p.Err(),
              "qmrhost: no display for the screen window (DISPLAY and WAYLAND_DISPLAY are not set): give "
              "--script FILE to run headless, or run under a display (xvfb-run ...)\n");
    // A display that is named but can't be reached: SDL's invisible driver is no window either.
    Program unreachable({"--device", d.Root()}, {"DISPLAY=:9876", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    EXPECT_EQ(unreachable.Wait(std::chrono::seconds(20)), 3);
    EXPECT_FALSE(unreachable.TimedOut());
    // What follows this beginning comes from the system, so just the fixed part is compared.
    EXPECT_EQ(unreachable.Err().rfind("qmrhost: no display: x11 not available: ", 0), 0u)
        << unreachable.Err();
    EXPECT_NE(unreachable.Err().find("run under a display"), std::string::npos) << unreachable.Err();
}

TEST(Program, the_window_says_how_to_get_its_keys_and_ends_without_a_summary) {
    ProgramDevice d;
    // SDL's invisible driver, asked for by name, stands in for a display.
    Program p({"--device", d.Root()}, {"SDL_VIDEODRIVER=dummy", "QMR_LOG"});
    // The signal must wait for this line, as one sent earlier could end the child before its
    // window is open.
    ASSERT_TRUE(p.WaitForOutput("qmrhost: the screen window is open (F1 lists its keys, Esc quits)\n"))
        << p.Err();
    p.Signal(SIGINT);
    // 128 + 2 = 130 is the host's own exit status after it caught the signal; a host that died of
    // SIGINT would give -2 here.
    EXPECT_EQ(p.Wait(), 128 + SIGINT);
    EXPECT_EQ(p.Err().rfind("qmrhost: stopped by SIGINT; the device is saved\n", 0), 0u) << p.Err();
    EXPECT_EQ(p.Out().find("controls drawn"), std::string::npos) << p.Out();
}

TEST(Program, the_debug_log_goes_to_the_device_unless_asked_and_the_first_line_says_where) {
    ProgramDevice d;
    const std::string script = d.Script("a.script", "switch 3\n");
    const std::string log = d.Root() + "/qmrhost.log";
    {
        // QMR_LOG is removed in the child so that a setting in the tester's shell can't change
        // where the log goes.
        Program p({"--device", d.Root(), "--script", script}, {"QMR_LOG"});
        EXPECT_EQ(p.Wait(), 0) << p.Err();
        // The log went to the device's file, so the error output has to stay empty.
        EXPECT_EQ(p.Err(), "");
        EXPECT_EQ(p.Out().rfind("qmrhost: device " + d.Root() + ", debug log in " + log + "\n", 0), 0u)
            << p.Out();
        EXPECT_NE(ReadAll(log).find("[host] page 17 loaded from"), std::string::npos) << ReadAll(log);
    }
    for (const char* loud : {"-v", "--verbose"}) {
        Program p({"--device", d.Root(), "--script", script, loud}, {"QMR_LOG"});
        EXPECT_EQ(p.Wait(), 0);
        EXPECT_NE(p.Err().find("[host] page 17 loaded from"), std::string::npos) << p.Err();
        EXPECT_NE(p.Out().find("debug log on the error output"), std::string::npos) << p.Out();
    }
    {
        Program p({"--device", d.Root(), "--script", script, "--log", "-"}, {"QMR_LOG"});
        EXPECT_EQ(p.Wait(), 0);
        EXPECT_NE(p.Err().find("[host] page 17 loaded from"), std::string::npos) << p.Err();
    }
    {
        // A log that can't be opened ends the run with status 1 and a single message, instead of
        // running on without a log.
        Program p({"--device", d.Root(), "--script", script, "--log", "/nonexistent-folder/x.log"});
        EXPECT_EQ(p.Wait(), 1);
        EXPECT_EQ(
            p.Err(),
            "qmrhost: cannot write the debug log /nonexistent-folder/x.log: No such file or directory\n");
    }
}

TEST(Program, a_control_without_an_id_is_summed_up_as_minus_one) {
    ProgramDevice d;
    Program p({"--device", d.Root(), "--script", d.Script("a.script", "switch 6\n")});
    EXPECT_EQ(p.Wait(), 0) << p.Err();
    EXPECT_NE(p.Out().find("-1 label \"no id\""), std::string::npos) << p.Out();
    // 4294967295 is what -1 looks like as an unsigned 32-bit number, the form an id must not be
    // printed in.
    EXPECT_EQ(p.Out().find("4294967295"), std::string::npos) << p.Out();
}

TEST(Program, without_device_it_says_which_and_a_device_without_page_plug_ins_is_refused_untouched) {
    ProgramDevice d;
    {
        Program p({"--list-subpages"}, {"QMR_DEVICE=" + d.Root()});
        EXPECT_EQ(p.Wait(), 0) << p.Err();
        EXPECT_EQ(p.Out().rfind("qmrhost: device " + d.Root() + " (from QMR_DEVICE), debug log in ", 0), 0u)
            << p.Out();
    }
    {
        // Neither: the device the build assembled beside the program, here on a copy.
        Program p({"--list-subpages", "--read-only"}, {"QMR_DEVICE"}, d.device.root());
        EXPECT_EQ(p.Wait(), 0) << p.Err();
        // The build's device is found from the program's own path, two levels up: a program at
        // preset/host/qmrhost belongs to preset/device.
        const fs::path build = fs::path(QMR_HOST_PROGRAM).parent_path().parent_path() / "device";
        // The child's working folder was itself a complete device, so naming the build's one
        // proves that the current folder isn't used.
        EXPECT_EQ(p.Out().rfind("qmrhost: device " + build.string() +
                                    " (the build's own; --device DIR for another)",
                                0),
                  0u)
            << p.Out();
    }
    qmr::testing::TempDevice empty;
    empty.makeDir("Windows");
    // The folder exists and isn't empty, so the refusal comes from the lack of plug-ins, not from
    // a missing fs/Windows.
    empty.writeFile("Windows/readme.txt", "no plug-ins here");
    // Taken before the run and compared at the end: a refused device must not gain so much as a
    // log or a lock file.
    const std::string before = Listing(empty.root());
    Program p({"--device", empty.root().string(), "--script", "-"});
    EXPECT_EQ(p.Wait(), 4);
    EXPECT_EQ(p.Err(),
              "qmrhost: " + empty.root().string() +
                  " holds no page plug-ins in fs/Windows (the build puts them into build/<preset>/device; "
                  "--page FILE names one)\n");
    EXPECT_EQ(p.Out(), "");
    EXPECT_EQ(Listing(empty.root()), before);
}

TEST(Program, a_second_host_on_a_device_in_use_is_refused_unless_it_runs_read_only) {
    ProgramDevice d;
    // 86400000 ms is a day, so the first host keeps the device until the test signals it.
    const std::string hold = d.Script("hold.script", "wait 86400000\n");
    Program first({"--device", d.Root(), "--script", hold});
    // The second host may start after this line has appeared; started sooner, it could get the
    // device first.
    ASSERT_TRUE(first.WaitForOutput("qmrhost: device")) << first.Err();
    // The tap makes the test page store TestPage.ini, so that file shows which runs wrote to the
    // real device.
    const std::string script = d.Script("a.script", "switch 3\ntap 200\n");
    Program second({"--device", d.Root(), "--script", script});
    EXPECT_EQ(second.Wait(), 4);
    EXPECT_EQ(second.Err(),
              "qmrhost: the device " + d.Root() +
                  " is in use by another qmrhost; stop it first, or give --read-only to run on a copy\n");
    Program reader({"--device", d.Root(), "--script", script, "--read-only"});
    EXPECT_EQ(reader.Wait(), 0) << reader.Err();
    EXPECT_FALSE(fs::exists(d.device.fs() / "Windows" / "TestPage.ini")); // the copy took the tap
    first.Signal(SIGTERM);
    // SIGTERM is 15, so the status is 143.
    EXPECT_EQ(first.Wait(), 128 + SIGTERM);
    // The lock went with the process.
    Program after({"--device", d.Root(), "--script", script});
    EXPECT_EQ(after.Wait(), 0) << after.Err();
    // The same script that left no file in the read-only run writes it here, which shows that the
    // earlier absence was due to the copy.
    EXPECT_TRUE(fs::exists(d.device.fs() / "Windows" / "TestPage.ini"));
}

namespace {
// What the test page stored last: "sub N" from TestPage.ini and from its registry key ("" for none).
std::string StoredInFile(const ProgramDevice& d) {
    const std::string bytes = ReadAll(d.device.fs() / "Windows" / "TestPage.ini");
    std::string text;
    // Each pair of bytes is one 16-bit character, lowest byte first. Keeping the first byte of
    // each pair is enough for the plain letters and digits looked for here.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.push_back(bytes[i]);
    std::smatch m;
    // The match is tied to the end of the text, so a file cut off inside its last line, or with
    // anything after it, comes back as "torn: ..." and equals no expected value. An empty or
    // absent file gives "", the same as no tap at all.
    if (!std::regex_search(text, m, std::regex("Saved=(sub [0-9]+)\r\n$")))
        return bytes.empty() ? "" : "torn: " + text;
    return m[1];
}

std::string StoredInRegistry(const ProgramDevice& d) {
    qmr::SetDeviceRoot(d.Root()); // read registry.reg again, as the child left it
    HKEY key = nullptr;
    // No key means that nothing was ever stored, and "" is also what storedAfter gives when no tap
    // had run.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\QMR\\TestPage", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "";
    WCHAR value[64] = {};
    // The size goes in as bytes, not characters. The buffer is zeroed above, so a shorter value
    // stays terminated.
    DWORD size = sizeof value;
    DWORD type = 0;
    LONG got = RegQueryValueExW(key, L"Saved", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    // A key without its value is reported as text that no expected result equals, so a
    // half-finished store fails the comparison.
    return got == ERROR_SUCCESS ? qmr::Utf8FromWide(value) : "no value";
}
} // namespace

// Stops the host at eight different moments and checks that what it says it finished, the file and
// the registry all agree.
TEST(Program, a_stop_signal_ends_the_script_after_its_step_with_the_card_back_and_nothing_lost_or_torn) {
    // Switches and taps that store the sub-page in a file and the registry, with the card out.
    std::string script = "card out\n";
    std::vector<std::string> lines = {"card out"};
    // The switches run through 2 to 28, so neighbouring rounds store different values. The 400
    // waits of 20 ms add up to 8 seconds, well over the longest delay of 1.5 seconds, so the
    // signal falls among the taps.
    for (int round = 0; round < 400; ++round)
        for (const std::string& line :
             {"switch " + std::to_string(2 + round % 27), std::string("tap 200"), std::string("wait 20")})
            lines.push_back(line);
    // Keeps the script from ending by itself before the signal comes.
    lines.push_back("wait 86400000");
    script.clear();
    for (const std::string& line : lines)
        script += line + "\n";
    // What the last tap at or before line n stored.
    auto storedAfter = [&](int n) {
        std::string stored, subPage;
        for (int i = 0; i < n && i < static_cast<int>(lines.size()); ++i) {
            // 7 is the length of "switch " with its space, so the rest is the sub-page number.
            if (lines[i].rfind("switch ", 0) == 0)
                subPage = lines[i].substr(7);
            if (lines[i] == "tap 200")
                stored = "sub " + subPage;
        }
        return stored;
    };
    // The seed is fixed, so a failing delay comes up again in the next run with the same library.
    std::mt19937 random(20270104);
    for (int kill = 0; kill < 8; ++kill) {
        ProgramDevice d;
        const std::string file = d.Script("kill.script", script);
        // Even runs use SIGTERM and odd ones SIGINT, four of each.
        const int signal = kill % 2 == 0 ? SIGTERM : SIGINT;
        Program p({"--device", d.Root(), "--script", file});
        // Timed from the first line: the signals are caught from before it on.
        ASSERT_TRUE(p.WaitForOutput("qmrhost: device")) << p.Err();
        const int delay = std::uniform_int_distribution<int>(0, 1500)(random);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        p.Signal(signal);
        ASSERT_EQ(p.Wait(), 128 + signal) << "after " << delay << " ms: " << p.Err();
        std::smatch m;
        const std::string err = p.Err();
        const std::string name = signal == SIGTERM ? "SIGTERM" : "SIGINT";
        // Stays 0 when the host stopped before the first line; the expected stored value is then
        // "".
        int after = 0;
        if (std::regex_match(err, m,
                             std::regex("qmrhost: stopped by " + name + " after line ([0-9]+) of " + file +
                                        " \\(the lines after it did not run\\); the device is saved\n")))
            after = std::stoi(m[1]);
        else
            EXPECT_EQ(err, "qmrhost: stopped by " + name + " before the first line of " + file +
                               "; the device is saved\n");
        // The script's first line takes the card out and no line puts it back, so finding it here
        // means that the host returned it while stopping.
        EXPECT_TRUE(fs::is_directory(d.device.fs() / "Storagecard")) << "after " << delay << " ms";
        EXPECT_FALSE(fs::exists(d.device.root() / "card-out" / "Storagecard"));
        // The file and the registry are compared with the same line number: a tap that ran in
        // part, or one stored after the line the host named, would make one of them differ.
        EXPECT_EQ(StoredInFile(d), storedAfter(after)) << "line " << after << ", " << delay << " ms";
        EXPECT_EQ(StoredInRegistry(d), storedAfter(after)) << "line " << after << ", " << delay << " ms";
    }
}

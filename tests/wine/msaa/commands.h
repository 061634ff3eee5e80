// The reader's commands (README.md: Commands), each line of a script run in its turn.
//
// They run against the programs a script starts and the windows it finds; every check waits a
// bounded time, and no run can hang.
#pragma once

#include "events.h"
#include "script.h"
#include "tree.h"

#include <string>
#include <vector>

namespace msaa {

class Reader {
public:
    double defaultWait = 5.0;

    Reader() = default;
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    ~Reader();

    // Ends what `start` started, unless it ended itself: a run leaves no program behind.
    void EndProgram();

    // One command; a check that does not hold throws Failure, a mistake of the script Usage.
    void Run(const Line& line);

private:
    Listener listener_;
    HANDLE program_ = nullptr;
    DWORD programId_ = 0;
    std::vector<HWND> windows_; // as found by "window"; the last one still there is current
    std::string folder_;        // the folder of the script of the command being run

    [[nodiscard]] std::string Resolve(const std::string& path) const;
    HWND Current() const;
    void Start(const std::vector<Word>& t);
    HWND WindowCalled(const std::string& caption) const;
    void Window(const std::string& caption, const expectations::Query& q, double within);
    void Gone(const std::string& caption, double within);
    std::vector<Entry> Objects() const;
    Entry Find(const expectations::Query& q, double within) const;
    void Absent(const expectations::Query& q, double within) const;
    void Keys(const std::vector<std::string>& keys);
    void Hear(DWORD kind, const expectations::Query& q, double within);
    void NotHear(DWORD kind, const expectations::Query& q, double within);
    void Exit(long code, double within);
    void Focus(const expectations::Query& q, double within) const;
    void Structure(double within) const;
    void Outline(const std::string& path, double within) const;
    void Table(const std::string& path, double within);
};

} // namespace msaa

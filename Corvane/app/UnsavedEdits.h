#pragma once

#include <memory>
#include <vector>

namespace corvane {

// What has to be written before the program ends: every open spot with unwritten edits and
// the tab memory. The owners of such edits (the tabs of a window) register here; the quit
// writes them all without asking.
class UnsavedEdits {
public:
    class Source {
    public:
        virtual ~Source() = default;
        // Writes what is unwritten; a failure is the source's to report.
        virtual void writeUnsavedEdits() = 0;
    };

    // Keeps a share of the source until it is removed, so a flush never writes through data
    // that is gone.
    void add(std::shared_ptr<Source> source);
    void remove(const Source* source);

    // Writes every source, in the order they were added. One that throws is logged and the
    // others still write.
    void flush();

private:
    std::vector<std::shared_ptr<Source>> mSources;
};

} // namespace corvane

// A fresh folder for one test, removed with everything in it afterwards, and whole-file reads
// and writes for the files that tests put there.
#pragma once

#include <string>

namespace testsupport {

class TempFolder {
  public:
    // The folder is made under the system's temporary folder, named after stem.
    explicit TempFolder(const std::string& stem = "k7test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string Path(const std::string& name) const { return path_ + "/" + name; }
    // Writes the file name in the folder.
    void Write(const std::string& name, const std::string& text) const;

  private:
    std::string path_;
};

void WriteFile(const std::string& path, const std::string& text);
// The whole file; empty when it cannot be read.
std::string ReadFile(const std::string& path);

}  // namespace testsupport

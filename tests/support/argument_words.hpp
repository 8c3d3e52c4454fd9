#pragma once

#include <string>
#include <vector>

// Command-line words as main receives them: writable, with a null pointer after the last.
class ArgumentWords {
  public:
    explicit ArgumentWords(std::vector<std::string> words) : storage(std::move(words)) {
        pointers.reserve(storage.size() + 1);
        for (std::string& word : storage) {
            pointers.push_back(word.data());
        }
        pointers.push_back(nullptr);
    }
    // The program's own name first, as a process started with execv sees it.
    ArgumentWords(const std::string& program, const std::vector<std::string>& arguments)
        : ArgumentWords(withProgram(program, arguments)) {}
    ArgumentWords(const ArgumentWords&) = delete;
    ArgumentWords& operator=(const ArgumentWords&) = delete;

    int count() const { return static_cast<int>(storage.size()); }
    char** argv() { return pointers.data(); }
    // A word as it stands now, after any change made in place.
    std::string word(std::size_t index) const { return pointers.at(index); }

  private:
    static std::vector<std::string> withProgram(const std::string& program,
                                                const std::vector<std::string>& arguments) {
        std::vector<std::string> words{program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        return words;
    }

    std::vector<std::string> storage;
    std::vector<char*> pointers;
};

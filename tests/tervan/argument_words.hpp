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
    ArgumentWords(const ArgumentWords&) = delete;
    ArgumentWords& operator=(const ArgumentWords&) = delete;

    int count() const { return static_cast<int>(storage.size()); }
    char** argv() { return pointers.data(); }
    // A word as it stands now, after any change made in place.
    std::string word(std::size_t index) const { return pointers.at(index); }

  private:
    std::vector<std::string> storage;
    std::vector<char*> pointers;
};

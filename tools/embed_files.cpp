// Writes files into C++ source as a table of numbered byte arrays, so that the program carries
// them in its own data without a toolkit's resource system:
//
//   embed_files OUTPUT INCLUDE TABLE NUMBER FILE [NUMBER FILE ...]
//
// OUTPUT includes the header INCLUDE, which declares TABLE as an array of {number, bytes, size}
// entries with one entry per file, and defines it in the order given. The bytes are written as
// string literals (octal escapes), which compile far faster than lists of numbers; the literal's
// closing zero is not counted in the size.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool ReadFile(const char* path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

void WriteLiteral(std::ostream& out, const std::string& bytes) {
    constexpr std::size_t kBytesPerLine = 32;
    out << "    \"";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0 && i % kBytesPerLine == 0)
            out << "\"\n    \"";
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // Three octal digits always: a following digit can never extend the escape.
        out << '\\' << static_cast<char>('0' + (byte >> 6))
            << static_cast<char>('0' + ((byte >> 3) & 7)) << static_cast<char>('0' + (byte & 7));
    }
    out << "\"";
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4 || (argc - 4) % 2 != 0) {
        std::cerr << "usage: embed_files OUTPUT INCLUDE TABLE NUMBER FILE [NUMBER FILE ...]\n";
        return 2;
    }
    const char* output = argv[1];
    const std::string include = argv[2];
    const std::string table = argv[3];

    std::ostringstream text;
    text << "// Made by embed_files at build time: do not edit.\n"
         << "#include \"" << include << "\"\n\nnamespace {\n\n";
    std::vector<std::string> numbers;
    for (int i = 4; i < argc; i += 2) {
        const std::string number = argv[i];
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
            std::cerr << "embed_files: not a number: " << number << "\n";
            return 2;
        }
        std::string bytes;
        if (!ReadFile(argv[i + 1], bytes)) {
            std::cerr << "embed_files: cannot read " << argv[i + 1] << ": " << std::strerror(errno)
                      << "\n";
            return 1;
        }
        text << "// " << std::filesystem::path(argv[i + 1]).filename().string()
             << "\nconst unsigned char kFile" << number << "[] =\n";
        WriteLiteral(text, bytes);
        text << ";\n\n";
        numbers.push_back(number);
    }
    text << "} // namespace\n\nconst decltype(" << table << ") " << table << " = {\n";
    for (const std::string& number : numbers)
        text << "    {" << number << ", kFile" << number << ", sizeof kFile" << number
             << " - 1},\n";
    text << "};\n"
         << "static_assert(sizeof " << table << " / sizeof " << table << "[0] == " << numbers.size()
         << ", \"the table's declared size is the number of files\");\n";

    // Written whole or not at all, so that a failed run leaves no half file for the build to use.
    const std::string temporary = std::string(output) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text.str();
        out.close();
        if (!out) {
            std::cerr << "embed_files: cannot write " << temporary << "\n";
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), output) != 0) {
        std::cerr << "embed_files: cannot replace " << output << ": " << std::strerror(errno)
                  << "\n";
        return 1;
    }
    return 0;
}

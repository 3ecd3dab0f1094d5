// Stands in for VxJetReader to show how JetFile takes what a real reader
// cannot be made to send. VX_FAKE_JET_READER says what to do:
//   garbage, crash, exit, silent, huge   go wrong in that way
//   empty                                a table holding "" beside Null
//   endless                              a memo longer than any file
//   big                                  a 64 MB binary: byte i is i mod 251
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

void Put(char tag, const std::string& payload = {})
{
    const auto size = static_cast<unsigned>(payload.size());
    const unsigned char head[5] = {static_cast<unsigned char>(tag), static_cast<unsigned char>(size & 0xff),
                                   static_cast<unsigned char>((size >> 8) & 0xff), 0, 0};
    std::fwrite(head, 1, sizeof head, stdout);
    std::fwrite(payload.data(), 1, payload.size(), stdout);
}

std::string Column(char type, const char* name)
{
    return std::string {type, 0, 0, 0, 0, 0} + name;
}

void EmptyAndNull(const std::string& mode)
{
    Put('T', std::string {2, 0, 0, 0, 3, 0} + "Values");
    Put('C', Column(0x0a, "Text"));
    Put('C', Column(0x0c, "Memo"));
    Put('C', Column(0x0b, "Binary"));
    if (mode == "rows") {
        Put('R');
        Put('V');
        Put('L', std::string(4, '\0'));
        Put('F');
        Put('N');
        Put('R');
        Put('N');
        Put('V');
        Put('V');
    }
    Put('Z');
}

void EndlessMemo(const std::string& mode)
{
    Put('T', std::string {1, 0, 0, 0, 1, 0} + "Values");
    Put('C', Column(0x0c, "Memo"));
    if (mode == "rows") {
        Put('R');
        Put('L', std::string(4, '\xff'));
        const std::string page(4096, 'x');
        for (;;)
            Put('P', page);
    }
    Put('Z');
}

} // namespace

void BigBinary(const std::string& mode)
{
    Put('T', std::string {1, 0, 0, 0, 1, 0} + "Values");
    Put('C', Column(0x0b, "Binary"));
    if (mode == "rows") {
        Put('R');
        Put('L', std::string {0, 0, 0, 4}); // 64 MB
        std::string page(4096, '\0');
        for (long offset = 0; offset < 64L << 20; offset += 4096) {
            for (long i = 0; i < 4096; ++i)
                page[i] = static_cast<char>((offset + i) % 251);
            Put('P', page);
        }
        Put('F');
    }
    Put('Z');
}

int main(int argc, char** argv)
{
    const char* mode = std::getenv("VX_FAKE_JET_READER");
    const std::string how = mode != nullptr ? mode : "";
    if (how == "garbage") {
        std::fputs("Segmentation fault? No: just some text on the wrong stream\n", stdout);
        return 0;
    }
    std::fputs("VXJET01\n", stdout);
    Put('D', std::string {4, 0x04, 0x04}); // Jet 4, code page 1252
    std::fflush(stdout);
    if (how == "crash") {
        std::fputs("reading page 17\n", stderr);
        std::raise(SIGABRT); // what a failed allocation in libmdb comes to
    }
    if (how == "exit")
        std::exit(1);
    if (how == "silent")
        ::sleep(30);
    if (how == "huge") {
        const unsigned char table[] = {'T', 0xff, 0xff, 0xff, 0xff};
        std::fwrite(table, 1, sizeof table, stdout);
        std::fflush(stdout);
        ::sleep(30);
    }
    if (how == "empty" && argc >= 2)
        EmptyAndNull(argv[1]);
    if (how == "big" && argc >= 2)
        BigBinary(argv[1]);
    if (how == "endless" && argc >= 2)
        EndlessMemo(argv[1]);
    return 0;
}

// The SSE2 kernels run on every x86-64 processor: nothing in the kernel objects of the pixel
// store may use an instruction beyond SSE2 (SSE3, SSSE3 such as the byte shuffle, SSE4, AVX and
// later, or the bit-manipulation extensions). The library's *_sse2 objects are disassembled and
// every instruction is checked.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#ifndef NURVO_DATASTORAGE_KERNEL_OBJECTS
#error "the test needs the paths of the datastorage library's kernel objects"
#endif

namespace {

bool beyondSse2(const std::string& mnemonic, const std::string& operands)
{
    static const std::set<std::string> exact = {
        // SSE3
        "addsubps", "addsubpd", "haddps", "haddpd", "hsubps", "hsubpd", "lddqu", "movddup", "movshdup", "movsldup",
        "monitor", "mwait", "fisttp", "fisttps", "fisttpl", "fisttpll",
        // SSSE3
        "pshufb", "pabsb", "pabsw", "pabsd", "palignr", "phaddw", "phaddd", "phaddsw", "phsubw", "phsubd", "phsubsw",
        "pmaddubsw", "pmulhrsw", "psignb", "psignw", "psignd",
        // SSE4.1 / 4.2
        "blendpd", "blendps", "blendvpd", "blendvps", "dppd", "dpps", "extractps", "insertps", "movntdqa", "mpsadbw",
        "packusdw", "pblendvb", "pblendw", "pcmpeqq", "pextrb", "pextrd", "pextrq", "phminposuw", "pinsrb", "pinsrd",
        "pinsrq", "pmaxsb", "pmaxsd", "pmaxud", "pmaxuw", "pminsb", "pminsd", "pminud", "pminuw", "pmuldq", "pmulld",
        "ptest", "roundpd", "roundps", "roundsd", "roundss", "pcmpestri", "pcmpestrm", "pcmpistri", "pcmpistrm",
        "pcmpgtq", "popcnt", "popcntl", "popcntq",
        // BMI, LZCNT
        "lzcnt", "tzcnt", "andn", "bextr", "blsi", "blsmsk", "blsr", "bzhi", "mulx", "pdep", "pext", "rorx", "sarx",
        "shlx", "shrx"};
    if (exact.count(mnemonic))
        return true;
    for (const char* prefix : {"pmovsx", "pmovzx", "crc32"})
        if (mnemonic.rfind(prefix, 0) == 0)
            return true;
    // VEX and EVEX encodings (AVX and later) and the wider registers.
    if (operands.find("%ymm") != std::string::npos || operands.find("%zmm") != std::string::npos ||
        operands.find("%k") != std::string::npos)
        return true;
    return mnemonic.size() > 1 && mnemonic[0] == 'v' && operands.find("%xmm") != std::string::npos;
}

// One instruction of a kernel object of the library archive.
struct KernelInstruction
{
    std::string object;
    std::string function;
    std::string mnemonic;
    std::string operands;
};

// Disassembles the kernel objects whose names end in `unit` (the SSE2 ones unless said) and hands
// every instruction of each to `visit`. False when objdump cannot be run; `kernelObjects` counts
// the objects met.
bool disassembleKernels(const std::function<void(const KernelInstruction&)>& visit, int& kernelObjects,
                        const std::string& unit = "_sse2.cpp.o")
{
    // The paths come quoted, one after another.
    const std::string command = std::string("objdump -d --no-show-raw-insn -C ") + NURVO_DATASTORAGE_KERNEL_OBJECTS + " 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return false;
    kernelObjects = 0;
    KernelInstruction instruction;
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, pipe.get())) {
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        const std::size_t format = line.find(":     file format");
        if (format != std::string::npos) {
            instruction.object = line.substr(0, format);
            if (instruction.object.find(unit) != std::string::npos)
                ++kernelObjects;
            continue;
        }
        if (instruction.object.find(unit) == std::string::npos)
            continue;
        if (!line.empty() && line[0] != ' ') {
            instruction.function = line;
            continue;
        }
        // "  1234:\tmnemonic operands"
        const std::size_t tab = line.find(":\t");
        if (tab == std::string::npos)
            continue;
        std::istringstream fields(line.substr(tab + 2));
        instruction.mnemonic.clear();
        instruction.operands.clear();
        fields >> instruction.mnemonic;
        std::getline(fields, instruction.operands);
        if (instruction.mnemonic.empty() || instruction.mnemonic == "(bad)")
            continue;
        visit(instruction);
    }
    return true;
}

} // namespace

TEST(KernelInstructionSetTest, KernelObjectsUseNothingBeyondSse2)
{
    int kernelObjects = 0;
    long instructions = 0;
    std::set<std::string> seen;
    const bool ran = disassembleKernels(
        [&](const KernelInstruction& i) {
            ++instructions;
            seen.insert(i.mnemonic);
            EXPECT_FALSE(beyondSse2(i.mnemonic, i.operands)) << i.object << ": " << i.function << ": " << i.mnemonic << i.operands;
        },
        kernelObjects);
    if (!ran)
        GTEST_SKIP() << "objdump cannot be started";
    if (kernelObjects == 0)
        GTEST_SKIP() << "objdump gave no kernel objects";
    EXPECT_GE(kernelObjects, 8);
    EXPECT_GT(instructions, 10000);
    // The check reads the kernels' own code: the SSE2 instructions they are built from appear.
    for (const char* used : {"pmulhuw", "divps", "cvtps2dq", "packuswb", "movntdq", "movmskps", "pshufd", "sfence"})
        EXPECT_TRUE(seen.count(used)) << used;
}

// The AVX2 roads live in objects compiled for SSE2, in functions marked for AVX2 alone: every
// other function there (inline functions of the SSE2 headers, which the linker may take from this
// object for every caller) keeps to SSE2.
TEST(KernelInstructionSetTest, Avx2OnlyInTheFunctionsMarkedForIt)
{
    int avx2Objects = 0;
    std::set<std::string> wideFunctions;
    const bool ran = disassembleKernels(
        [&](const KernelInstruction& i) {
            // The smoothing unit is built for AVX2 as a whole: its own functions are internal to
            // it or are its AVX2 entry points; anything else it defines could be taken by the
            // linker for other callers.
            const bool smoothingUnit = i.object.find("TranscateRows_avx2.cpp.o") != std::string::npos;
            // The modes' eight-lane helpers are marked for AVX2 too; without optimisation they
            // stay functions of their own.
            const bool marked = i.function.find("unionRowsWide<") != std::string::npos ||
                                i.function.find("::unitBlendWide(") != std::string::npos ||
                                (smoothingUnit && (i.function.find("Nurvo::TranscateRows::(anonymous namespace)::") !=
                                                       std::string::npos ||
                                                   i.function.find("Avx2(") != std::string::npos));
            if (marked && beyondSse2(i.mnemonic, i.operands))
                wideFunctions.insert(i.function);
            if (!marked) {
                EXPECT_FALSE(beyondSse2(i.mnemonic, i.operands))
                    << i.object << ": " << i.function << ": " << i.mnemonic << i.operands;
            }
        },
        avx2Objects, "_avx2.cpp.o");
    if (!ran)
        GTEST_SKIP() << "objdump cannot be started";
    EXPECT_GE(avx2Objects, 15);
    EXPECT_FALSE(wideFunctions.empty()) << "the check reads the AVX2 roads themselves";
}

// Streaming stores are weakly ordered: a kernel object that issues them also issues the store
// fence that makes its results visible to the next reader of the tile. The master-factor kernels
// must be among the objects checked.
TEST(KernelInstructionSetTest, StreamingStoresAreFenced)
{
    int kernelObjects = 0;
    std::map<std::string, std::set<std::string>> mnemonicsOf;
    if (!disassembleKernels([&](const KernelInstruction& i) { mnemonicsOf[i.object].insert(i.mnemonic); }, kernelObjects))
        GTEST_SKIP() << "objdump cannot be started";
    if (kernelObjects == 0)
        GTEST_SKIP() << "objdump gave no kernel objects";
    for (const char* unit : {"MasterNormalBlend_u8_sse2", "MasterNormalBlend_u16_sse2", "MasterNormalBlend_f32_sse2",
                             "MasterInterpolation3_u8_sse2", "MasterInterpolation3_u16_sse2", "MasterInterpolation3_f32_sse2"}) {
        bool found = false;
        for (const auto& entry : mnemonicsOf)
            found = found || entry.first.find(std::string(unit) + ".cpp.o") != std::string::npos;
        EXPECT_TRUE(found) << unit << " is not in the library";
    }
    for (const auto& [object, mnemonics] : mnemonicsOf) {
        const bool streams = mnemonics.count("movntdq") || mnemonics.count("movntps") || mnemonics.count("movntpd") ||
                             mnemonics.count("movnti");
        if (streams) {
            EXPECT_TRUE(mnemonics.count("sfence")) << object << " streams without a fence";
        }
    }
}

#!/usr/bin/env python3
"""Inline code that two sources of one test executable define differently.

    tools/check_test_groups.py [--quiet] [--static-init] <group>_objects.txt... | <build folder>

A folder's test targets are linked into one executable per kind of process
(cmake/NurvoTesting.cmake), and each group writes the list of its objects beside it. An inline
function, a class's inline members and vtable, or an inline variable may be defined in many
objects: the linker keeps one copy and drops the rest without a word. Two test sources that each
define, say, a fixture `struct Case` or a helper `inline int pixel()` outside an anonymous
namespace, but differently, then run one and the same code, and one of them tests the wrong
thing. Duplicate strong definitions already fail the link; this finds the weak ones.

A weak or unique symbol defined in two or more objects of a group is a clash when the copies
differ: in size, in their bytes, or in what their relocations point at (a string constant is
compared by its text, a file-local function or object by its bytes). One header's inline
function may compile to other code in each object, so differing code counts only when the line
table says a copy starts in a source file, or the copies start in two headers of the tests.
Exits 1 when it finds a clash.

--static-init lists, object by object, what each source's start-up code calls besides
GoogleTest's registration: every test of a group runs it, so it should be cheap and leave the
process as it found it.
"""

import argparse
import collections
import hashlib
import os
import struct
import subprocess
import sys

SHT_SYMTAB, SHT_RELA, SHT_NOBITS = 2, 4, 8
SHF_EXECINSTR, SHF_MERGE, SHF_STRINGS = 0x4, 0x10, 0x20
STB_LOCAL, STB_WEAK, STB_GNU_UNIQUE = 0, 2, 10
STT_FUNC, STT_SECTION = 2, 3
SHN_UNDEF, SHN_LORESERVE = 0, 0xFF00
TESTS_IN_TREE = "tests" + os.sep
# R_X86_64_PC32, PLT32, GOTPCREL, GOTPCRELX, REX_GOTPCRELX
PC_RELATIVE = {2, 4, 9, 41, 42}
R_X86_64_PLT32 = 4  # a call
# Sections that hold the constants of a whole object, not of one definition.
SHARED_SECTIONS = {".rodata", ".data", ".bss", ".data.rel.ro", ".data.rel.ro.local", ".data.rel.local", ".text"}


class Elf:
    """The sections, symbols and relocations of a 64-bit little-endian relocatable object."""

    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        d = self.data
        if d[:4] != b"\x7fELF" or d[4] != 2 or d[5] != 1:
            raise ValueError(f"{path}: not a 64-bit little-endian ELF object")
        shoff, = struct.unpack_from("<Q", d, 0x28)
        shentsize, shnum, shstrndx = struct.unpack_from("<HHH", d, 0x3A)
        self.sections = [struct.unpack_from("<IIQQQQIIQQ", d, shoff + i * shentsize) for i in range(shnum)]
        names = self.sections[shstrndx]
        self.section_names = [self._string(names[4], s[0]) for s in self.sections]
        self.symbols = []
        for s in self.sections:
            if s[1] == SHT_SYMTAB:
                strtab = self.sections[s[6]][4]
                for name, info, _, shndx, value, size in struct.iter_unpack("<IBBHQQ", d[s[4]:s[4] + s[5]]):
                    self.symbols.append((self._string(strtab, name), info >> 4, info & 0xF, shndx, value, size))
        self._entries = None
        self._relocations = {}
        for index, s in enumerate(self.sections):
            if s[1] == SHT_RELA:
                self._relocations[s[7]] = index

    def entry_files(self):
        """{(section, address): source file} of the first line row at each address that a
        sequence of the line table starts at (every inline function's section has one)."""
        if self._entries is None:
            self._entries = {}
            try:
                self._read_line_table()
            except (IndexError, ValueError, struct.error):
                pass  # no usable line table: nothing is known about where code comes from
        return self._entries

    def _section_index(self, name):
        return self.section_names.index(name) if name in self.section_names else None

    def _read_line_table(self):
        index = self._section_index(".debug_line")
        if index is None:
            return
        d = self.section_bytes(index)
        strings_index = self._section_index(".debug_line_str")
        line_strings = self.section_bytes(strings_index) if strings_index is not None else b""
        relocated = {offset: (symbol, addend) for offset, _, symbol, addend in self.relocations(index)}

        def field(at, size):
            if at in relocated:
                symbol, addend = relocated[at]
                return self.symbols[symbol][4] + addend, self.symbols[symbol][3]
            return int.from_bytes(d[at:at + size], "little"), None

        def leb(at, signed=False):
            value = shift = 0
            while True:
                byte = d[at]
                at += 1
                value |= (byte & 0x7F) << shift
                shift += 7
                if byte < 0x80:
                    if signed and byte & 0x40:
                        value -= 1 << shift
                    return value, at

        at = 0
        while at < len(d):
            length, = struct.unpack_from("<I", d, at)
            if length == 0xFFFFFFFF:
                return  # 64-bit DWARF: not made by our compilers
            unit_end = at + 4 + length
            version, = struct.unpack_from("<H", d, at + 4)
            if version != 5:
                return
            header_length, = struct.unpack_from("<I", d, at + 8)
            program = at + 12 + header_length
            line_base = struct.unpack_from("<b", d, at + 15)[0]
            line_range, opcode_base = d[at + 16], d[at + 17]
            lengths = d[at + 18:at + 17 + opcode_base]
            p = at + 17 + opcode_base

            def table(p):
                formats = []
                count = d[p]
                p += 1
                for _ in range(count):
                    kind, p = leb(p)
                    form, p = leb(p)
                    formats.append((kind, form))
                entries, p = leb(p)
                rows = []
                for _ in range(entries):
                    row = {}
                    for kind, form in formats:
                        if form == 0x1F:  # line_strp
                            offset, _ = field(p, 4)
                            row[kind] = line_strings[offset:line_strings.index(b"\0", offset)].decode("utf-8", "replace")
                            p += 4
                        elif form == 0x08:  # string
                            end = d.index(b"\0", p)
                            row[kind] = d[p:end].decode("utf-8", "replace")
                            p = end + 1
                        elif form in (0x0F,):  # udata
                            row[kind], p = leb(p)
                        elif form in (0x0B, 0x05, 0x06, 0x07, 0x1E):  # data1, 2, 4, 8, 16
                            size = {0x0B: 1, 0x05: 2, 0x06: 4, 0x07: 8, 0x1E: 16}[form]
                            row[kind] = int.from_bytes(d[p:p + size], "little")
                            p += size
                        elif form == 0x09:  # block
                            size, p = leb(p)
                            p += size
                        else:
                            raise ValueError(f"line table form {form:#x}")
                    rows.append(row)
                return rows, p

            directories, p = table(p)
            files, p = table(p)
            folders = [r.get(1, "") for r in directories]
            paths = [os.path.normpath(os.path.join(folders[0], folders[r.get(2, 0)], r.get(1, ""))) for r in files]

            p = program
            section, address, file, fresh = None, 0, 1, False
            while p < unit_end:
                op = d[p]
                p += 1
                emit = False
                if op >= opcode_base:
                    address += (op - opcode_base) // line_range
                    emit = True
                elif op == 0:
                    size, p = leb(p)
                    sub = d[p]
                    if sub == 1:  # end_sequence
                        section, address, file, fresh = None, 0, 1, False
                    elif sub == 2:  # set_address
                        address, section = field(p + 1, 8)
                        fresh = True
                    p += size
                elif op == 1:  # copy
                    emit = True
                elif op == 2:
                    step, p = leb(p)
                    address += step
                elif op == 4:
                    file, p = leb(p)
                elif op == 8:
                    address += (255 - opcode_base) // line_range
                elif op == 9:
                    address += struct.unpack_from("<H", d, p)[0]
                    p += 2
                else:
                    for _ in range(lengths[op - 1]):
                        _, p = leb(p)
                if emit and fresh and section is not None:
                    self._entries.setdefault((section, address), paths[file] if file < len(paths) else None)
                    fresh = False
            at = unit_end

    def _string(self, offset, index):
        end = self.data.index(b"\0", offset + index)
        return self.data[offset + index:end].decode("utf-8", "replace")

    def section_bytes(self, index):
        s = self.sections[index]
        return b"\0" * s[5] if s[1] == SHT_NOBITS else self.data[s[4]:s[4] + s[5]]

    def relocations(self, section):
        """[(offset, type, symbol index, addend)] of a section."""
        index = self._relocations.get(section)
        if index is None:
            return []
        s = self.sections[index]
        return [(offset, info & 0xFFFFFFFF, info >> 32, addend)
                for offset, info, addend in struct.iter_unpack("<QQq", self.data[s[4]:s[4] + s[5]])]

    def target(self, symbol_index, kind, addend):
        """What a relocation points at, the same text for the same thing in two objects."""
        name, bind, symbol_kind, shndx, value, size = self.symbols[symbol_index]
        if shndx == SHN_UNDEF or shndx >= SHN_LORESERVE or bind != STB_LOCAL:
            return name, addend
        flags, section_size, entsize = self.sections[shndx][2], self.sections[shndx][5], self.sections[shndx][9]
        section = self.section_names[shndx]
        # A pc-relative reference counts from the end of its 4-byte field.
        at = min(max(0, value + addend + (4 if kind in PC_RELATIVE else 0)), max(0, section_size - 1))
        if flags & SHF_MERGE:
            data = self.section_bytes(shndx)
            if flags & SHF_STRINGS:
                # The whole string the reference lands in, by its text.
                start = data.rfind(b"\0", 0, at) + 1
                end = data.find(b"\0", at)
                return "string", data[start:end if end >= 0 else len(data)]
            step = max(entsize, 1)
            return "constant", data[at // step * step:at // step * step + step]
        if symbol_kind != STT_SECTION:
            # A file-local function or object: by its contents, so that two with one name differ.
            return "local", name, self.signature(shndx, value, size, depth=1), addend
        if section in SHARED_SECTIONS:
            return "local", section, self.section_bytes(shndx)[at:at + 32]
        # A section of the definition's own (a jump table, a constant of an inline function).
        return "local", section, hashlib.sha1(self.section_bytes(shndx)).hexdigest(), addend

    def signature(self, shndx, value, size, depth=0):
        """The bytes of a definition and where its relocations point (a file-local function it
        calls by its own bytes, one level deep)."""
        body = self.section_bytes(shndx)[value:value + size]
        relocations = [(offset - value, kind, self.target(symbol, kind, addend) if depth == 0
                        else self.symbols[symbol][0])
                       for offset, kind, symbol, addend in self.relocations(shndx)
                       if value <= offset < value + max(size, 1)]
        return hashlib.sha1(repr((size, body, relocations)).encode()).hexdigest()


def weak_definitions(elf):
    """{name: (section, value, size)} of the weak and unique symbols an object defines."""
    found = {}
    for name, bind, kind, shndx, value, size in elf.symbols:
        if bind in (STB_WEAK, STB_GNU_UNIQUE) and SHN_UNDEF < shndx < SHN_LORESERVE and name:
            found[name] = (shndx, value, size)
    return found


def demangle(names):
    if not names:
        return {}
    try:
        out = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True, check=True).stdout
        return dict(zip(names, out.splitlines()))
    except (OSError, subprocess.CalledProcessError):
        return {n: n for n in names}


def is_header(path):
    return path is not None and not path.endswith((".cpp", ".cc", ".cxx", ".c"))


def differ_in_source(elves, copies):
    """Whether copies of a function whose code differs are different definitions. The same
    inline function of one header may compile to other code in each object (what is inlined
    into it depends on the rest of the object), so code that starts in the same header is one
    definition; code that starts in a source file, or in two different headers of the tests, is
    not."""
    files = set()
    for path, (shndx, value, _) in copies:
        files.add(tree_path(elves[path].entry_files().get((shndx, value))))
    if None in files:
        return False  # no line table (a build without debug info): nothing to tell them by
    if any(not is_header(f) for f in files):
        return True
    return len(files) > 1 and any(f.startswith(TESTS_IN_TREE) for f in files)


def tree_path(path):
    """A test file's path from the checkout's root. ccache shared between checkouts (with
    CCACHE_BASEDIR) hands out objects compiled in another checkout, whose line tables name that
    checkout's copy of the same header."""
    if path is None:
        return None
    at = path.find(os.sep + TESTS_IN_TREE)
    return path[at + 1:] if at >= 0 else path


def group_clashes(objects):
    """[(symbol, [(object, size)])] of the weak symbols the objects define differently."""
    elves = {}
    where = collections.defaultdict(list)
    for path in objects:
        elves[path] = Elf(path)
        for name, definition in weak_definitions(elves[path]).items():
            where[name].append((path, definition))
    clashes = []
    for name, copies in sorted(where.items()):
        if len(copies) < 2:
            continue
        signatures = {elves[path].signature(*definition) for path, definition in copies}
        if len(signatures) == 1:
            continue
        path, (shndx, _, _) = copies[0]
        code = elves[path].sections[shndx][2] & SHF_EXECINSTR
        if code and not differ_in_source(elves, copies):
            continue
        clashes.append((name, [(path, definition[2]) for path, definition in copies]))
    return clashes


# Start-up calls that every test source makes: GoogleTest's registration and the C++ runtime.
STARTUP_ROUTINE = ("testing::", "std::", "__cxa_", "__dso_handle", "operator new", "operator delete",
                   "__stack_chk", "_Unwind_Resume", "__gxx_personality", "memcpy", "memmove", "memset",
                   "strlen", "__tls_get_addr", "_GLOBAL_OFFSET_TABLE_", "__ubsan", "__asan", "__tsan",
                   "__sanitizer", "QArrayData::", "QString::fromAscii_helper", "QString::fromUtf8_helper",
                   "QListData::", "QHashData::", "QMapDataBase::", "qt_assert", "QString::QString(",
                   "QString::~QString", "QByteArray::", "QStringList::", "QString::operator=",
                   "QtPrivate::", "QMetaType::")


def startup_calls(path):
    """The functions the object's start-up code (what .init_array runs, and the file-local
    functions that calls) calls, other than the routine ones above."""
    elf = Elf(path)
    functions = {}
    for name, bind, kind, shndx, value, size in elf.symbols:
        if kind == STT_FUNC and SHN_UNDEF < shndx < SHN_LORESERVE:
            functions.setdefault((shndx, value), (name, bind, size))
    # GCC's initialiser of the file's globals, called from the .init_array entry by a direct
    # call that needs no relocation.
    pending = [key for key, (name, _, _) in functions.items() if "__static_initialization_and_destruction" in name]
    for index, name in enumerate(elf.section_names):
        if name == ".init_array" or name.startswith(".init_array."):
            for _, _, symbol, addend in elf.relocations(index):
                target = elf.symbols[symbol]
                pending.append((target[3], target[4] + addend))
    seen, called = set(), set()
    while pending:
        shndx, value = pending.pop()
        if (shndx, value) in seen or (shndx, value) not in functions:
            continue
        seen.add((shndx, value))
        size = functions[(shndx, value)][2]
        for offset, relocation, symbol, addend in elf.relocations(shndx):
            if value <= offset < value + size and relocation == R_X86_64_PLT32:
                name, bind, kind, target_shndx, target_value, _ = elf.symbols[symbol]
                if target_shndx == SHN_UNDEF or bind != STB_LOCAL:
                    called.add(name)
                else:
                    pending.append((target_shndx, target_value))
    names = demangle(sorted(called))
    return sorted(n for n in names.values() if n and not n.startswith(STARTUP_ROUTINE))


def object_lists(arguments):
    for argument in arguments:
        if os.path.isdir(argument):
            for folder, _, files in os.walk(argument):
                for name in sorted(files):
                    if name.endswith("_objects.txt"):
                        yield os.path.join(folder, name)
        else:
            yield argument


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("lists", nargs="+", help="<group>_objects.txt files, or a build folder to find them in")
    parser.add_argument("--quiet", action="store_true", help="print nothing for a group without a clash")
    parser.add_argument("--static-init", action="store_true", help="list each object's start-up calls")
    args = parser.parse_args()

    failed = False
    for listing in object_lists(args.lists):
        # One object a line, as $<TARGET_OBJECTS> gives them: absolute paths.
        with open(listing, encoding="utf-8") as f:
            objects = [line.strip() for line in f if line.strip()]
        root = os.path.dirname(os.path.abspath(listing))
        group = os.path.basename(listing)[:-len("_objects.txt")]
        clashes = group_clashes(objects)
        if clashes:
            failed = True
            names = demangle([name for name, _ in clashes])
            print(f"{group}: {len(clashes)} inline definitions differ between its objects")
            for name, copies in clashes:
                print(f"  {names.get(name, name)}")
                for path, size in copies:
                    print(f"    {size:6d} bytes in {os.path.relpath(path, root)}")
        elif not args.quiet:
            print(f"{group}: {len(objects)} objects, no clash")
        if args.static_init:
            for path in objects:
                calls = startup_calls(path)
                if calls:
                    print(f"  start-up of {os.path.relpath(path, root)}:")
                    for call in calls:
                        print(f"    {call}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

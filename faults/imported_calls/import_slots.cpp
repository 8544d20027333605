/*
 * Finds the first loaded object whose file name contains the given text and rewrites that object's
 * global offset table entries for the named symbols. dl_iterate_phdr passes each object to visit,
 * which hands a match to rewriteObject. rewriteObject reads the program headers for the dynamic
 * section and the RELRO range, then reads the dynamic section for the symbol table, the string
 * table and both relocation tables. It matches each JUMP_SLOT and GLOB_DAT relocation's symbol
 * name against the replacements, and writeSlot stores each matching function. Search carries the
 * query into the callback and the count back out.
 */
#include "faults/imported_calls/import_slots.hpp"

#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#if !defined(__x86_64__)
#error "import slots are rewritten for x86-64 relocations only"
#endif

namespace imported_calls {

namespace {

struct Search {
    const char* library;
    const std::vector<Replacement>* replacements;
    // Stays -1 when visit matches no object, which is how rewriteImportSlots reports that case. A
    // match overwrites it with rewriteObject's result, and that result can itself be -1 when a
    // page cannot be made writable.
    int rewritten = -1;
};

// Only the text after the last slash is matched, so directory names never match:
// "/usr/lib/libz.so.1" gives "libz.so.1", and a path without a slash is returned whole.
const char* fileNameOf(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// The dynamic linker adjusts most address entries of the dynamic section by the load address;
// one that it left as it is in the file is below that address.
uintptr_t loadedAddress(uintptr_t base, uintptr_t address)
{
    // With base 0x7f0000000000, an unadjusted 0x3e8 becomes 0x7f00000003e8, while an adjusted
    // 0x7f0000001000 stays as it is. With base 0, every address passes through unchanged.
    return address < base ? base + address : address;
}

// Writes `function` into `slot`, making its page writable first; a page of the part that
// the dynamic linker made read-only after relocating (RELRO) is made read-only again.
bool writeSlot(void** slot, void* function, uintptr_t relroStart, uintptr_t relroEnd)
{
    const uintptr_t pageSize = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    // The page size is a power of two, so the mask rounds down: a slot at 0x555555555123 with
    // 4096-byte pages gives the page 0x555555555000.
    const uintptr_t page = reinterpret_cast<uintptr_t>(slot) & ~(pageSize - 1);
    // A page outside RELRO stays readable and writable after the write.
    if (mprotect(reinterpret_cast<void*>(page), pageSize, PROT_READ | PROT_WRITE) != 0) {
        return false;
    }
    *slot = function;
    // Both RELRO bounds are rounded down to pages, so the page that holds relroEnd itself is not
    // counted. Without PT_GNU_RELRO both bounds are 0, no page matches, and every written page
    // stays writable.
    if (page >= (relroStart & ~(pageSize - 1)) && page < (relroEnd & ~(pageSize - 1))) {
        mprotect(reinterpret_cast<void*>(page), pageSize, PROT_READ);
    }
    return true;
}

int rewriteObject(const dl_phdr_info& object, const std::vector<Replacement>& replacements)
{
    // dlpi_addr is the load offset, so p_vaddr and r_offset become addresses only once it is
    // added.
    const uintptr_t base = object.dlpi_addr;
    const ElfW(Dyn)* dynamic = nullptr;
    uintptr_t relroStart = 0;
    uintptr_t relroEnd = 0;
    for (ElfW(Half) index = 0; index < object.dlpi_phnum; ++index) {
        const ElfW(Phdr)& header = object.dlpi_phdr[index];
        if (header.p_type == PT_DYNAMIC) {
            dynamic = reinterpret_cast<const ElfW(Dyn)*>(base + header.p_vaddr);
        } else if (header.p_type == PT_GNU_RELRO) {
            relroStart = base + header.p_vaddr;
            relroEnd = relroStart + header.p_memsz;
        }
    }
    // An object without a dynamic section returns 0 and not -1, so the caller can tell a matched
    // object with nothing to rewrite from no match at all.
    if (!dynamic) {
        return 0;
    }
    const ElfW(Sym)* symbols = nullptr;
    const char* names = nullptr;
    // The relocations of the procedure linkage table (JUMP_SLOT) and the others (GLOB_DAT).
    const ElfW(Rela)* tables[2] = {nullptr, nullptr};
    size_t tableSizes[2] = {0, 0};
    for (const ElfW(Dyn)* entry = dynamic; entry->d_tag != DT_NULL; ++entry) {
        switch (entry->d_tag) {
        case DT_SYMTAB:
            symbols = reinterpret_cast<const ElfW(Sym)*>(loadedAddress(base, entry->d_un.d_ptr));
            break;
        case DT_STRTAB:
            names = reinterpret_cast<const char*>(loadedAddress(base, entry->d_un.d_ptr));
            break;
        case DT_JMPREL:
            tables[0] = reinterpret_cast<const ElfW(Rela)*>(loadedAddress(base, entry->d_un.d_ptr));
            break;
        case DT_PLTRELSZ:
            tableSizes[0] = entry->d_un.d_val;
            break;
        case DT_RELA:
            tables[1] = reinterpret_cast<const ElfW(Rela)*>(loadedAddress(base, entry->d_un.d_ptr));
            break;
        case DT_RELASZ:
            tableSizes[1] = entry->d_un.d_val;
            break;
        default:
            break;
        }
    }
    // Both tables are needed to turn a relocation into a name.
    if (!symbols || !names) {
        return 0;
    }
    int rewritten = 0;
    for (int table = 0; table < 2; ++table) {
        if (!tables[table]) {
            continue;
        }
        // The sizes are in bytes, and an x86-64 Rela entry is 24 bytes, so a DT_PLTRELSZ of 48
        // gives 2 relocations.
        const size_t count = tableSizes[table] / sizeof(ElfW(Rela));
        for (size_t index = 0; index < count; ++index) {
            const ElfW(Rela)& relocation = tables[table][index];
            const auto type = ELF64_R_TYPE(relocation.r_info);
            if (type != R_X86_64_JUMP_SLOT && type != R_X86_64_GLOB_DAT) {
                continue;
            }
            // The upper bits of r_info index the symbol table, and st_name is an offset into the
            // string table.
            const char* symbol = names + symbols[ELF64_R_SYM(relocation.r_info)].st_name;
            // A symbol listed twice is written twice and counted twice, and the last entry stays
            // in the slot. A symbol with both a JUMP_SLOT and a GLOB_DAT relocation has both slots
            // rewritten.
            for (const Replacement& replacement : replacements) {
                if (std::strcmp(symbol, replacement.symbol) == 0) {
                    auto** slot = reinterpret_cast<void**>(base + relocation.r_offset);
                    if (!writeSlot(slot, replacement.function, relroStart, relroEnd)) {
                        // Slots written before the failure keep their new values.
                        return -1;
                    }
                    ++rewritten;
                }
            }
        }
    }
    return rewritten;
}

int visit(dl_phdr_info* object, size_t, void* data)
{
    auto& search = *static_cast<Search*>(data);
    // strstr matches any substring, so "libhdf5" matches both "libhdf5.so" and "libhdf5_hl.so".
    // Whichever comes first in iteration order is taken.
    if (!object->dlpi_name || !std::strstr(fileNameOf(object->dlpi_name), search.library)) {
        return 0;
    }
    search.rewritten = rewriteObject(*object, *search.replacements);
    // A nonzero return stops dl_iterate_phdr, so at most one object is rewritten.
    return 1;
}

}  // namespace

int rewriteImportSlots(const char* library, const std::vector<Replacement>& replacements)
{
    Search search{library, &replacements};
    dl_iterate_phdr(visit, &search);
    return search.rewritten;
}

}  // namespace imported_calls

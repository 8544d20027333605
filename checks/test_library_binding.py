"""How the library binds its references to its own exported functions (its calls, and the
entries of its vtables): through the dynamic linker in the normal build, inside the library in
the sanitizer build, which links it with -Bsymbolic-functions. CI thus runs the planted faults
under both bindings."""

import subprocess

from suite_paths import PYTHON_DIR, sanitizer_build

LIBRARY = PYTHON_DIR / "libcore_shared.so"


def readelf(*options):
    return subprocess.run(["readelf", *options, "--wide", str(LIBRARY)], capture_output=True, text=True, check=True).stdout


def defined_functions():
    names = set()
    for line in readelf("--dyn-syms").splitlines():
        fields = line.split()
        # Num: Value Size Type Bind Vis Ndx Name
        if len(fields) == 8 and fields[0].rstrip(":").isdigit() and fields[3] == "FUNC" and fields[6] != "UND":
            names.add(fields[7].split("@")[0])
    return names


def relocations_against_own_functions():
    """(type, symbol) of the dynamic relocations that the dynamic linker resolves by the name of
    a function the library defines itself."""
    own = defined_functions()
    found = []
    for line in readelf("--relocs").splitlines():
        # Offset Info Type Symbol's-Value Symbol's-Name + Addend
        fields = line.split()
        if len(fields) >= 5 and fields[2].startswith("R_X86_64_") and fields[4].split("@")[0] in own:
            found.append((fields[2], fields[4]))
    return found


def test_the_library_binds_its_own_functions_as_its_build_says():
    found = relocations_against_own_functions()
    if sanitizer_build():
        assert found == []
    else:
        # Among them, the vtable entries through which a test asks an Array about itself.
        assert ("R_X86_64_64", "_ZNK5Array8isScalarEv") in found
        assert any(kind == "R_X86_64_JUMP_SLOT" for kind, _ in found)

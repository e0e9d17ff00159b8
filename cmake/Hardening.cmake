# Debian's hardening flags for every program of an optimised build, the one
# that is packaged: fortified C library calls, a stack protector, relocations
# made read-only and bound at start, position-independent executables.
# _FORTIFY_SOURCE needs optimisation, so a Debug build goes without it; any
# level already in CXXFLAGS gives way to ours instead of warning of a clash.
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

set(pc_optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
add_compile_options(
  "$<${pc_optimised}:-U_FORTIFY_SOURCE>"
  "$<${pc_optimised}:-D_FORTIFY_SOURCE=2>"
  -fstack-protector-strong)
add_link_options(LINKER:-z,relro LINKER:-z,now)

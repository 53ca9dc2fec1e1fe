# Run by `cmake --install`: writes the desktop entry with the installed
# program's full path, since a prefix such as ~/.local may have its bin
# folder off the PATH. Given _tv_entry_src, _tv_entry_dir and _tv_bin_dir.
file(READ "${_tv_entry_src}" _entry)
string(REPLACE "Exec=tovarra5" "Exec=\"${CMAKE_INSTALL_PREFIX}/${_tv_bin_dir}/tovarra5\"" _entry
               "${_entry}")
set(_dest "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${_tv_entry_dir}/tovarra5.desktop")
message(STATUS "Installing: ${_dest}")
file(WRITE "${_dest}" "${_entry}")

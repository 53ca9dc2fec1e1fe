# Writes OUT: a needs row for the picture of every button the game's sources
# name ("X_BUTTONS_Y", image set X_BUTTONS_Y, its first frame), so that
# tvtool data check finds a button with no picture even when no needs table
# lists it. cmake -DSRC=SOURCE_DIR -DOUT=FILE -P ControlNeeds.cmake
file(GLOB_RECURSE _sources "${SRC}/game/*.cpp" "${SRC}/game/*.h")
list(SORT _sources)
set(_names "")
foreach(f IN LISTS _sources)
  file(STRINGS "${f}" _lines REGEX "\"[A-Z0-9]+(_[A-Z0-9]+)*_BUTTONS_[A-Z0-9_]+\"")
  foreach(l IN LISTS _lines)
    string(REGEX MATCHALL "\"[A-Z0-9]+(_[A-Z0-9]+)*_BUTTONS_[A-Z0-9_]+\"" _found "${l}")
    list(APPEND _names ${_found})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES _names)
list(SORT _names)
# The globe's level rows copy these onto buttons no screen adds.
list(REMOVE_ITEM _names "\"GLOBE_BUTTONS_LEVELS\"" "\"GLOBE_BUTTONS_LEVELS_SELECTED\"")
set(_rows "")
foreach(n IN LISTS _names)
  string(APPEND _rows "    {\"image\", ${n}, 1, 1},\n")
endforeach()
file(WRITE "${OUT}.new" "${_rows}")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)

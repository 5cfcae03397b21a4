# The built-in glyph tables, converted at build time from the console fonts of the
# console-data package (tools/setup.sh installs it). The font data is never committed.
set(CONSOLE_FONTS /usr/share/consolefonts)
set(CONSOLE_FONT_FILES
  ${CONSOLE_FONTS}/default8x16.psf.gz ${CONSOLE_FONTS}/cp865-8x8.psf.gz
  ${CONSOLE_FONTS}/cp850-8x8.psf.gz)
foreach(font ${CONSOLE_FONT_FILES})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "${font} is missing: install the console-data package (tools/setup.sh)")
  endif()
endforeach()

add_executable(psf_glyphs ${PROJECT_SOURCE_DIR}/tools/fontgen/psf_glyphs.cpp)
csillag_warnings(psf_glyphs)

set(GLYPH_DATA ${PROJECT_BINARY_DIR}/generated/font_glyph_data.inc)
add_custom_command(OUTPUT ${GLYPH_DATA}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/generated
  COMMAND psf_glyphs ${GLYPH_DATA} ${CONSOLE_FONT_FILES}
  DEPENDS psf_glyphs ${CONSOLE_FONT_FILES}
  COMMENT "Converting the console fonts into the built-in glyph tables")
target_sources(runtime PRIVATE ${GLYPH_DATA})

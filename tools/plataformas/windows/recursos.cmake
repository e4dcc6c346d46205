# Windows: the game's icon and version information in veltrane.exe and veltrane-console.exe,
# compiled with MinGW-w64's resource compiler (windres). The icon is made at build time from the
# game's icon as drawn at 256 pixels, tools/pacote/icones/256.png, in the four sizes Windows asks
# for (16 and 32 for lists and title bars, 48 for Explorer's icons, 256 for its large views; the
# last kept as PNG, as Windows stores it); the version is the latest entry of tools/pacote/changelog.
enable_language(RC)
find_program(VELTRANE_CONVERT convert REQUIRED)  # imagemagick
find_program(VELTRANE_ICOTOOL icotool REQUIRED)  # icoutils

set(veltrane_recursos ${PROJECT_BINARY_DIR}/recursos)
set(veltrane_figura ${PROJECT_SOURCE_DIR}/tools/pacote/icones/256.png)
set(veltrane_icone ${veltrane_recursos}/veltrane.ico)

set(veltrane_tamanhos)
set(veltrane_comandos)
foreach(lado 16 32 48 256)
  set(png ${veltrane_recursos}/veltrane-${lado}.png)
  list(APPEND veltrane_comandos COMMAND ${VELTRANE_CONVERT} ${veltrane_figura} -resize ${lado}x${lado}
       -background none -gravity center -extent ${lado}x${lado} -define png:color-type=6 ${png})
  if(lado EQUAL 256)
    list(APPEND veltrane_tamanhos --raw=${png})
  else()
    list(APPEND veltrane_tamanhos ${png})
  endif()
endforeach()
add_custom_command(OUTPUT ${veltrane_icone}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${veltrane_recursos}
  ${veltrane_comandos}
  COMMAND ${VELTRANE_ICOTOOL} --create --output=${veltrane_icone} ${veltrane_tamanhos}
  DEPENDS ${veltrane_figura}
  COMMENT "The game's icon, 16, 32, 48 and 256 px, from tools/pacote/icones/256.png"
  VERBATIM)

# The version: the changelog's latest entry ("1.0", "1.2.3-1"), and its first four numbers for the
# fixed part of the version resource, which Windows shows as a.b.c.d.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/pacote/changelog)
file(STRINGS ${PROJECT_SOURCE_DIR}/tools/pacote/changelog veltrane_entrada LIMIT_COUNT 1)
string(REGEX REPLACE "^veltrane \\(([^)]+)\\).*" "\\1" VELTRANE_VERSAO "${veltrane_entrada}")
string(REGEX REPLACE "^[0-9]+:" "" veltrane_numeros "${VELTRANE_VERSAO}")
string(REGEX MATCHALL "[0-9]+" veltrane_numeros "${veltrane_numeros}")
list(APPEND veltrane_numeros 0 0 0 0)
list(SUBLIST veltrane_numeros 0 4 veltrane_numeros)
list(JOIN veltrane_numeros "," VELTRANE_VERSAO_NUMEROS)

# One resource script per program, from one template.
foreach(programa veltrane veltrane-console)
  if(programa STREQUAL "veltrane")
    set(VELTRANE_DESCRICAO "Veltrane, the animal guessing game")
  else()
    set(VELTRANE_DESCRICAO "Veltrane's questions as a tree, on the console")
  endif()
  set(VELTRANE_PROGRAMA ${programa})
  set(VELTRANE_ICONE ${veltrane_icone})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/versao.rc.in ${veltrane_recursos}/${programa}.rc @ONLY)
  set_source_files_properties(${veltrane_recursos}/${programa}.rc PROPERTIES OBJECT_DEPENDS ${veltrane_icone})
  target_sources(${programa} PRIVATE ${veltrane_recursos}/${programa}.rc)
endforeach()

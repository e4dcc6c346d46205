# On Linux, `cmake --install` lays the game out as Linux games are, and `cpack -G DEB` packages it:
#
#   games/veltrane                   the command: starts the game from its data directory
#   games/veltrane-console           the tree on the console
#   lib/games/veltrane/veltrane      the game's program
#   share/games/veltrane/            Imagens/, Sons/ and lib/autobahn.ttf, read relative to the working directory
#   share/games/veltrane/idiomas/    the same for every other language (pt, es...)
#   share/applications/, share/metainfo/, share/icons/hicolor/NxN/apps/, share/man/man6/,
#   share/doc/veltrane/
#
# Where "games" is not on the PATH, -DVELTRANE_PASTA_COMANDOS=bin puts both commands in bin/.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()

set(VELTRANE_PASTA_COMANDOS games CACHE STRING "Where the veltrane commands are installed, relative to the prefix")
set(veltrane_pasta_programa lib/games/veltrane)
set(veltrane_pasta_dados share/games/veltrane)
set(veltrane_pacote ${CMAKE_CURRENT_LIST_DIR})
set(veltrane_gerados ${PROJECT_BINARY_DIR}/pacote)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The game's name for desktops and software centres: its desktop entry's and its AppStream id, in
# the reverse domain-name form both ask for.
set(VELTRANE_ID org.example.veltrane)

# Files read here, not through configure_file: a change to one of them configures again.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${veltrane_pacote}/changelog
  ${PROJECT_SOURCE_DIR}/tools/gerador/emoji/LICENSE.txt ${PROJECT_SOURCE_DIR}/lib/autobahn.LICENSE.txt)

# The version is the changelog's latest entry.
file(STRINGS ${veltrane_pacote}/changelog veltrane_entrada LIMIT_COUNT 1)
string(REGEX REPLACE "^veltrane \\(([^)]+)\\).*" "\\1" VELTRANE_VERSAO "${veltrane_entrada}")

# The launcher finds the program and the data from its own place, so any prefix, a staging
# directory or a moved tree all work.
file(RELATIVE_PATH VELTRANE_ATE_DADOS /p/${VELTRANE_PASTA_COMANDOS} /p/${veltrane_pasta_dados})
file(RELATIVE_PATH VELTRANE_ATE_PROGRAMA /p/${VELTRANE_PASTA_COMANDOS} /p/${veltrane_pasta_programa}/veltrane)
configure_file(${veltrane_pacote}/veltrane.in ${veltrane_gerados}/veltrane @ONLY)
# The program started directly, not through the launcher, finds the data the same way.
file(RELATIVE_PATH veltrane_programa_ate_dados /p/${veltrane_pasta_programa} /p/${veltrane_pasta_dados})
target_compile_definitions(veltrane PRIVATE VELTRANE_DADOS_INSTALADOS="${veltrane_programa_ate_dados}")

# Debian's copyright file carries the full text of every licence that is not in common-licenses.
function(veltrane_texto_dep5 arquivo saida)
  file(READ ${arquivo} texto)
  string(REGEX REPLACE "[ \t\r]+\n" "\n" texto "${texto}")
  string(REGEX REPLACE "\n+$" "" texto "${texto}")
  # A blank line becomes " .", as the format wants.
  while(texto MATCHES "\n\n")
    string(REGEX REPLACE "\n\n" "\n.\n" texto "${texto}")
  endwhile()
  string(REGEX REPLACE "\n" "\n " texto " ${texto}")
  set(${saida} "${texto}" PARENT_SCOPE)
endfunction()
veltrane_texto_dep5(${PROJECT_SOURCE_DIR}/tools/gerador/emoji/LICENSE.txt VELTRANE_TEXTO_CC_BY)
# The font's licence file is Debian's own copyright file for it: its OFL paragraph is already in
# the format.
file(READ ${PROJECT_SOURCE_DIR}/lib/autobahn.LICENSE.txt veltrane_ofl)
string(REGEX REPLACE ".*\nLicense: OFL-1.1[ \t]*\n" "" veltrane_ofl "${veltrane_ofl}")
string(REGEX REPLACE "\n\n.*" "" veltrane_ofl "${veltrane_ofl}")
string(REGEX REPLACE "[ \t]+(\n|$)" "\\1" VELTRANE_TEXTO_OFL "${veltrane_ofl}")
configure_file(${veltrane_pacote}/copyright.in ${veltrane_gerados}/copyright @ONLY)

# The software centre's release history is the changelog's: every entry, newest first, with its
# version, its date and its items (an item's text runs on over its indented lines). ";" and brackets
# would split or join CMake's list of lines: they stand in as control characters until the end.
function(veltrane_lancamentos changelog saida)
  file(READ ${changelog} texto)
  string(ASCII 1 pv)
  string(ASCII 2 abre)
  string(ASCII 3 fecha)
  string(REPLACE ";" "${pv}" texto "${texto}")
  string(REPLACE "[" "${abre}" texto "${texto}")
  string(REPLACE "]" "${fecha}" texto "${texto}")
  string(REPLACE "&" "&amp${pv}" texto "${texto}")
  string(REPLACE "<" "&lt${pv}" texto "${texto}")
  string(REPLACE ">" "&gt${pv}" texto "${texto}")
  string(REPLACE "\n" ";" linhas "${texto}")
  set(meses Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  set(xml "")
  set(itens "")
  set(item "")
  set(versao "")
  foreach(linha IN LISTS linhas)
    if(linha MATCHES "^[a-z0-9][a-z0-9.+-]* \\(([^)]+)\\)")
      set(versao "${CMAKE_MATCH_1}")
      set(itens "")
      set(item "")
    elseif(linha MATCHES "^  \\* (.*)$")
      if(NOT item STREQUAL "")
        string(APPEND itens "          <li>${item}</li>\n")
      endif()
      set(item "${CMAKE_MATCH_1}")
    elseif(NOT item STREQUAL "" AND linha MATCHES "^    +([^ ].*)$")
      string(APPEND item " ${CMAKE_MATCH_1}")
    elseif(linha MATCHES "^ -- .*  [A-Z][a-z][a-z], +([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
      if(NOT item STREQUAL "")
        string(APPEND itens "          <li>${item}</li>\n")
      endif()
      set(item "")
      set(dia "${CMAKE_MATCH_1}")
      set(ano "${CMAKE_MATCH_3}")
      list(FIND meses "${CMAKE_MATCH_2}" mes)
      if(mes LESS 0 OR versao STREQUAL "")
        message(FATAL_ERROR "${changelog}: cannot read the entry that ends with: ${linha}")
      endif()
      math(EXPR mes "${mes} + 1")
      if(mes LESS 10)
        set(mes "0${mes}")
      endif()
      if(dia LESS 10)
        set(dia "0${dia}")
      endif()
      string(APPEND xml "    <release version=\"${versao}\" date=\"${ano}-${mes}-${dia}\">\n"
        "      <description>\n        <ul>\n${itens}        </ul>\n      </description>\n    </release>\n")
      set(versao "")
    endif()
  endforeach()
  if(NOT xml)
    message(FATAL_ERROR "${changelog} has no entry")
  endif()
  string(REGEX REPLACE "\n$" "" xml "${xml}")
  string(REPLACE "${pv}" ";" xml "${xml}")
  string(REPLACE "${abre}" "[" xml "${xml}")
  string(REPLACE "${fecha}" "]" xml "${xml}")
  set(${saida} "${xml}" PARENT_SCOPE)
endfunction()
veltrane_lancamentos(${veltrane_pacote}/changelog VELTRANE_LANCAMENTOS)
configure_file(${veltrane_pacote}/metainfo.xml.in ${veltrane_gerados}/${VELTRANE_ID}.metainfo.xml @ONLY)

# Manual pages and the changelog are installed compressed, as Debian has them: gzip -9n, no name
# or date in the header, so the package is the same on every build.
set(veltrane_comprimidos)
foreach(arquivo veltrane.6 veltrane-console.6 changelog)
  add_custom_command(OUTPUT ${veltrane_gerados}/${arquivo}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${veltrane_pacote}/${arquivo} ${veltrane_gerados}/${arquivo}
    COMMAND gzip -9nf ${veltrane_gerados}/${arquivo}
    DEPENDS ${veltrane_pacote}/${arquivo} VERBATIM)
  list(APPEND veltrane_comprimidos ${veltrane_gerados}/${arquivo}.gz)
endforeach()
add_custom_target(veltrane_pacote_arquivos ALL DEPENDS ${veltrane_comprimidos})

# Built against an SFML outside the system's library folders (-DSFML_DIR), the installed programs
# keep a run path to it; against the system's SFML they get none. (CMake's own
# INSTALL_RPATH_USE_LINK_PATH leaves out folders inside the source tree.)
list(GET VELTRANE_SFML 0 veltrane_sfml)
get_target_property(veltrane_sfml ${veltrane_sfml} LOCATION)
get_filename_component(veltrane_sfml "${veltrane_sfml}" DIRECTORY)
if(NOT veltrane_sfml IN_LIST CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES
   AND NOT veltrane_sfml IN_LIST CMAKE_PLATFORM_IMPLICIT_LINK_DIRECTORIES)
  set_target_properties(veltrane veltrane-console PROPERTIES INSTALL_RPATH "${veltrane_sfml}")
endif()

install(PROGRAMS ${veltrane_gerados}/veltrane DESTINATION ${VELTRANE_PASTA_COMANDOS})
install(TARGETS veltrane-console DESTINATION ${VELTRANE_PASTA_COMANDOS})
install(TARGETS veltrane DESTINATION ${veltrane_pasta_programa})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/Imagens/ DESTINATION ${veltrane_pasta_dados}/Imagens
  FILES_MATCHING PATTERN "*.png" PATTERN "areas.txt")
# The clips the game speaks, with the licence of the voice's output beside them (the manifest they
# were made from stays in the sources).
install(DIRECTORY ${PROJECT_SOURCE_DIR}/Sons/ DESTINATION ${veltrane_pasta_dados}/Sons
  FILES_MATCHING PATTERN "*.ogg" PATTERN "LICENSE.txt")
install(FILES ${PROJECT_SOURCE_DIR}/lib/autobahn.ttf DESTINATION ${veltrane_pasta_dados}/lib)
# Every other language's complete data folder: its pictures, its clips, and the font as a link to
# the one above rather than another copy of the same file.
file(GLOB veltrane_idiomas RELATIVE ${PROJECT_SOURCE_DIR}/idiomas CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/idiomas/*)
foreach(codigo IN LISTS veltrane_idiomas)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/idiomas/${codigo}/Imagens/
    DESTINATION ${veltrane_pasta_dados}/idiomas/${codigo}/Imagens FILES_MATCHING PATTERN "*.png" PATTERN "areas.txt")
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/idiomas/${codigo}/Sons/
    DESTINATION ${veltrane_pasta_dados}/idiomas/${codigo}/Sons FILES_MATCHING PATTERN "*.ogg" PATTERN "LICENSE.txt")
  install(CODE "
    set(pasta \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${veltrane_pasta_dados}/idiomas/${codigo}/lib\")
    file(MAKE_DIRECTORY \"\${pasta}\")
    file(REMOVE \"\${pasta}/autobahn.ttf\")
    file(CREATE_LINK ../../../lib/autobahn.ttf \"\${pasta}/autobahn.ttf\" SYMBOLIC)
    message(STATUS \"Installing: \${pasta}/autobahn.ttf -> ../../../lib/autobahn.ttf\")")
endforeach()
install(FILES ${veltrane_pacote}/${VELTRANE_ID}.desktop DESTINATION share/applications)
install(FILES ${veltrane_gerados}/${VELTRANE_ID}.metainfo.xml DESTINATION share/metainfo)
# The icon at every size desktops ask for, each drawn at its size by the generator (icones/N.png).
file(GLOB veltrane_icones RELATIVE ${veltrane_pacote}/icones CONFIGURE_DEPENDS ${veltrane_pacote}/icones/*.png)
foreach(icone IN LISTS veltrane_icones)
  string(REGEX REPLACE "\\.png$" "" lado ${icone})
  install(FILES ${veltrane_pacote}/icones/${icone} DESTINATION share/icons/hicolor/${lado}x${lado}/apps RENAME veltrane.png)
endforeach()
install(FILES ${veltrane_gerados}/veltrane.6.gz ${veltrane_gerados}/veltrane-console.6.gz DESTINATION share/man/man6)
install(FILES ${veltrane_gerados}/copyright ${veltrane_gerados}/changelog.gz
  ${PROJECT_SOURCE_DIR}/lib/autobahn.LICENSE.txt ${PROJECT_SOURCE_DIR}/Imagens/CREDITS.txt
  DESTINATION share/doc/veltrane)
install(FILES ${PROJECT_SOURCE_DIR}/tools/gerador/emoji/LICENSE.txt DESTINATION share/doc/veltrane RENAME twemoji.LICENSE.txt)
install(FILES ${veltrane_pacote}/lintian-overrides DESTINATION share/lintian/overrides RENAME veltrane)

set(CPACK_PACKAGE_NAME veltrane)
set(CPACK_PACKAGE_VERSION ${VELTRANE_VERSAO})
set(CPACK_PACKAGE_VENDOR "Veltrane developers")
set(CPACK_PACKAGE_CONTACT "Veltrane developers <veltrane@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The package's modes do not depend on the packager's umask (CMake 3.19 and later run these).
set(CPACK_PRE_BUILD_SCRIPTS ${veltrane_pacote}/permissoes.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${veltrane_pacote}/permissoes.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The SFML runtime packages, and the C and C++ libraries, come from the programs' own needs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "animal guessing game with pictures
Think of an animal: the game asks yes/no questions, one full-screen picture
at a time, and guesses which one you had in mind. There are 29 questions and
30 animals, from the spider to the elephant, each with a fun fact.
It speaks English, Brazilian Portuguese and Spanish, as the system does.
.
It is played with four keys in one 800x600 window. veltrane-console prints
and walks the same tree of screens on the console.")
include(CPack)

# The package's modes whatever the packager's umask. CPack runs this twice:
#
# - on the staged files, before it packs them (CPACK_PRE_BUILD_SCRIPTS): every folder gets the mode
#   Debian expects, 0755. CMake creates the folders it installs into with mkdir, which the umask
#   trims (under umask 077 every folder would be 0700, unreadable to the players); the files
#   already get their modes from the install rules.
# - on the finished .deb (CPACK_POST_BUILD_SCRIPTS, CPACK_PACKAGE_FILES set): the three members of
#   its ar archive (debian-binary, control.tar, data.tar) carry the modes of the files CPack wrote
#   them from, which the umask trims too. dpkg ignores them, but the same sources must give the same
#   package, byte for byte: each member's mode field is set to 100644, as dpkg-deb writes it.
if(DEFINED CPACK_PACKAGE_FILES)
  foreach(pacote IN LISTS CPACK_PACKAGE_FILES)
    if(NOT pacote MATCHES "\\.deb$")
      continue()
    endif()
    file(READ "${pacote}" assinatura LIMIT 8)
    if(NOT assinatura STREQUAL "!<arch>\n")
      message(FATAL_ERROR "permissoes.cmake: ${pacote} is not an ar archive")
    endif()
    file(SIZE "${pacote}" tamanho)
    set(modo "${CPACK_TEMPORARY_DIRECTORY}/modo-ar")
    file(WRITE "${modo}" "100644  ")
    # Each member: a 60-byte header (its mode at byte 40, 8 bytes; its size at byte 48, 10
    # bytes), then its data, padded to an even length.
    set(posicao 8)
    while(posicao LESS tamanho)
      file(READ "${pacote}" cabecalho OFFSET ${posicao} LIMIT 60)
      string(SUBSTRING "${cabecalho}" 48 10 membro)
      string(STRIP "${membro}" membro)
      if(NOT membro MATCHES "^[0-9]+$")
        message(FATAL_ERROR "permissoes.cmake: ${pacote} has a damaged member at byte ${posicao}")
      endif()
      math(EXPR campo "${posicao} + 40")
      execute_process(COMMAND dd "if=${modo}" "of=${pacote}" bs=1 seek=${campo} count=8 conv=notrunc status=none
        RESULT_VARIABLE status)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR "permissoes.cmake: could not set the mode of a member of ${pacote}")
      endif()
      math(EXPR posicao "${posicao} + 60 + ${membro} + ${membro} % 2")
    endwhile()
    file(REMOVE "${modo}")
  endforeach()
  return()
endif()

if(NOT IS_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}")
  message(FATAL_ERROR "permissoes.cmake: CPack gave no staging folder (${CPACK_TEMPORARY_DIRECTORY})")
endif()
file(GLOB_RECURSE veltrane_pastas LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
set(veltrane_corrigidas "${CPACK_TEMPORARY_DIRECTORY}")
foreach(caminho IN LISTS veltrane_pastas)
  if(IS_DIRECTORY "${caminho}" AND NOT IS_SYMLINK "${caminho}")
    list(APPEND veltrane_corrigidas "${caminho}")
  endif()
endforeach()
file(CHMOD ${veltrane_corrigidas} DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

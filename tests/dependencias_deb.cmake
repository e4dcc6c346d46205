# The Debian package's dependencies, as cpack makes them from this build: the package must depend
# on the SFML libraries, libX11 and libXrandr, so that apt installs them with it.
# They come from dpkg-shlibdeps (CPack's SHLIBDEPS): a package made without it installs without
# complaint and its game then cannot start. The package is made in SAIDA, away from the build's
# own files; it takes the programs as they are built here.
#
#   cmake -DCPACK=... -DCONFIG=BUILD/CPackConfig.cmake -DSAIDA=FOLDER -P dependencias_deb.cmake
file(REMOVE_RECURSE "${SAIDA}")
execute_process(COMMAND "${CPACK}" -G DEB --config "${CONFIG}" -B "${SAIDA}"
  RESULT_VARIABLE status OUTPUT_VARIABLE saida ERROR_VARIABLE saida)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack could not make the package:\n${saida}")
endif()
file(GLOB pacotes "${SAIDA}/veltrane_*.deb")
list(LENGTH pacotes quantos)
if(NOT quantos EQUAL 1)
  message(FATAL_ERROR "cpack made ${quantos} packages in ${SAIDA}:\n${saida}")
endif()
execute_process(COMMAND dpkg-deb -f ${pacotes} Depends
  RESULT_VARIABLE status OUTPUT_VARIABLE depende ERROR_VARIABLE erro OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-deb cannot read ${pacotes}: ${erro}")
endif()
message(STATUS "Depends: ${depende}")
# Each library's package, whatever the release names its version (libsfml-graphics2.5, ...3.1).
set(faltam "")
foreach(pacote libsfml-graphics libsfml-window libsfml-system libsfml-audio libx11- libxrandr)
  if(NOT depende MATCHES "(^|, )${pacote}[0-9.]+( |,|$)")
    list(APPEND faltam ${pacote})
  endif()
endforeach()
if(faltam)
  list(JOIN faltam ", " faltam)
  message(FATAL_ERROR "the package does not depend on ${faltam}: Depends: ${depende}")
endif()
file(REMOVE_RECURSE "${SAIDA}")

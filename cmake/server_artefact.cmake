# Copies the built plugin library into DESTINATION and writes its SHA-256 sum beside it, in the form that
# `sha256sum -c` reads.
get_filename_component(name "${LIBRARY}" NAME)
file(MAKE_DIRECTORY "${DESTINATION}")
file(COPY_FILE "${LIBRARY}" "${DESTINATION}/${name}")
file(SHA256 "${DESTINATION}/${name}" sum)
file(WRITE "${DESTINATION}/${name}.sha256" "${sum}  ${name}\n")

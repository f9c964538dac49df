# Writes OUTPUT, a C++ source that defines the text of SCRIPT as the character array NAME
# in namespace quelmora::shell, declared by the header HEADER (an include path).
#   cmake -DSCRIPT=... -DNAME=... -DHEADER=... -DOUTPUT=... -P embed_script.cmake
file(READ "${SCRIPT}" text)
set(delimiter "QUELMORA_SCRIPT")
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${SCRIPT} holds the raw string's delimiter")
endif()
file(WRITE "${OUTPUT}.new"
  "// Generated from ${SCRIPT}; edit that file.\n"
  "#include \"${HEADER}\"\n\n"
  "namespace quelmora::shell {\n\n"
  "extern const char ${NAME}[] = R\"${delimiter}(${text})${delimiter}\";\n\n"
  "}  // namespace quelmora::shell\n")
# Unchanged text leaves the source's time alone, so nothing is rebuilt for nothing.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")

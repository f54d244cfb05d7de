vardoke_add_fuzzer(parse_voc SOURCES parse_voc_fuzz.cpp DEPS vardoke_formats)

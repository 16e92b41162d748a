# Font subsetting: the fonts the game ships keep only the characters of the texts it draws.
# Debian's fonttools (pyftsubset) cuts them from Debian's DejaVu Sans and Noto Sans CJK; the
# build redoes it whenever one of the text files changes.
find_program(TUBESORT_PYFTSUBSET pyftsubset)
if(NOT TUBESORT_PYFTSUBSET)
  message(FATAL_ERROR "pyftsubset not found: the build cuts the fonts with Debian's fonttools (bash scripts/install-deps.sh installs it)")
endif()

# What the Latin fonts always keep, drawn or not: every letter and mark of the European
# languages the game is translated into (English, French, German, Italian, Portuguese, Spanish)
# and their neighbours in Latin-1 and Latin Extended-A, with the punctuation, currency and
# number signs those texts use, and the replacement character that bad UTF-8 turns into.
set(TUBESORT_LATIN_RANGES
  "U+0020-007E,U+00A0-017F,U+0192,U+02C6-02DD,U+1E9E,U+2010-2027,U+2030-203A,U+2044,U+2070-209F,U+20A0-20CF,U+2116,U+2122,U+2190-2193,U+2212,U+FFFD")

set(TUBESORT_DEJAVU_DIR /usr/share/fonts/truetype/dejavu)
set(TUBESORT_NOTO_CJK_DIR /usr/share/fonts/opentype/noto)
# One face per language, in the order of the collection's faces (Noto Sans CJK's faces share
# their outlines and differ in the regional shapes of the ideographs). Chinese is drawn with
# Simplified Chinese shapes. A face is drawn with while its language is the current one, so it
# holds the characters of its own column of the translation table and those every language
# shows (the names of the languages, the strings of the sources), not the other two columns.
set(TUBESORT_CJK_FACES jp kr sc)
set(TUBESORT_CJK_FACE_LANGUAGE_jp Japanese)
set(TUBESORT_CJK_FACE_LANGUAGE_kr Korean)
set(TUBESORT_CJK_FACE_LANGUAGE_sc Chinese)
set(TUBESORT_CJK_FACE_INDEX_jp 0)
set(TUBESORT_CJK_FACE_INDEX_kr 1)
set(TUBESORT_CJK_FACE_INDEX_sc 2)

# Options every subset shares: keep every layout feature, name and hinting instruction, and the
# missing-glyph box, so the kept glyphs draw exactly as the whole font draws them. DejaVu's old
# 'kern' table goes: text is shaped with the default script, whose kerning in the whole font
# comes from its positioning table and touches none of the kept glyphs, and a kept 'kern' table
# would kern the subset where the whole font does not.
set(subset_options --layout-features=* --name-IDs=* --notdef-outline --drop-tables+=FFTM)

# tubesort_subset_fonts(OUT_DIR dir WORK_DIR dir OUTPUTS var TEXT_FILES file...)
# Writes DejaVuSans.ttf, DejaVuSans-Bold.ttf and NotoSansCJK{jp,kr,sc}-{Regular,Bold}.otf into
# OUT_DIR, holding the characters of TEXT_FILES (see tools/fonts/drawn_texts.py for what is read
# from each kind of file). WORK_DIR receives the list of files and the collected characters,
# among them places.tsv (each character, the CJK faces that draw it and where it first appears).
# The list of outputs goes into OUTPUTS.
function(tubesort_subset_fonts)
  cmake_parse_arguments(ARG "" "OUT_DIR;WORK_DIR;OUTPUTS" "TEXT_FILES" ${ARGN})
  set(collector "${PROJECT_SOURCE_DIR}/tools/fonts/drawn_texts.py")
  set(list_file "${ARG_WORK_DIR}/texts.list")
  list(JOIN ARG_TEXT_FILES "\n" listed)
  file(CONFIGURE OUTPUT "${list_file}" CONTENT "${listed}\n" @ONLY)
  set(all_text "${ARG_WORK_DIR}/all.txt")
  set(places "${ARG_WORK_DIR}/places.tsv")
  set(face_texts "")
  set(face_options "")
  foreach(face ${TUBESORT_CJK_FACES})
    list(APPEND face_texts "${ARG_WORK_DIR}/beyond-latin-${face}.txt")
    list(APPEND face_options --cjk-face "${face}=${TUBESORT_CJK_FACE_LANGUAGE_${face}}")
  endforeach()
  add_custom_command(OUTPUT ${all_text} ${face_texts} ${places}
    COMMAND ${Python3_EXECUTABLE} ${collector} --list ${list_file} --latin ${TUBESORT_LATIN_RANGES}
            --out ${ARG_WORK_DIR} --root ${PROJECT_SOURCE_DIR} ${face_options}
    DEPENDS ${collector} ${list_file} ${ARG_TEXT_FILES}
    COMMENT "Collecting the characters of the drawn texts for ${ARG_OUT_DIR}"
    VERBATIM)

  set(outputs "")
  foreach(weight Regular Bold)
    set(suffix "")
    if(weight STREQUAL "Bold")
      set(suffix "-Bold")
    endif()
    set(source "${TUBESORT_DEJAVU_DIR}/DejaVuSans${suffix}.ttf")
    set(out "${ARG_OUT_DIR}/DejaVuSans${suffix}.ttf")
    add_custom_command(OUTPUT ${out}
      COMMAND ${TUBESORT_PYFTSUBSET} ${source} --output-file=${out} --unicodes=${TUBESORT_LATIN_RANGES}
              --text-file=${all_text} ${subset_options}
      DEPENDS ${source} ${all_text}
      VERBATIM)
    list(APPEND outputs ${out})
    set(source "${TUBESORT_NOTO_CJK_DIR}/NotoSansCJK-${weight}.ttc")
    foreach(face ${TUBESORT_CJK_FACES})
      set(out "${ARG_OUT_DIR}/NotoSansCJK${face}-${weight}.otf")
      add_custom_command(OUTPUT ${out}
        COMMAND ${TUBESORT_PYFTSUBSET} ${source} --font-number=${TUBESORT_CJK_FACE_INDEX_${face}}
                --output-file=${out} --text-file=${ARG_WORK_DIR}/beyond-latin-${face}.txt ${subset_options}
        DEPENDS ${source} ${ARG_WORK_DIR}/beyond-latin-${face}.txt
        VERBATIM)
      list(APPEND outputs ${out})
    endforeach()
  endforeach()
  set(${ARG_OUTPUTS} ${outputs} ${places} PARENT_SCOPE)
endfunction()

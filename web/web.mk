# The browser build: the Qt-free core and the page's entry points compiled to WebAssembly with em++, and
# the static site around them (page, script, palettes, sample flows). Called from the top Makefile as
# `make web`; everything lands in build-web/.
#
# Single-threaded WebAssembly: the core's picture pipelines find no second thread and do all their work on
# the caller's. They learn that from the failed thread start, which they catch, so only the files that
# catch are compiled with exception handling; the hot loops elsewhere stay free of it.

SRC      := .
OUT      := build-web
OBJ      := $(OUT)/obj
SITE     := $(OUT)/site
EMXX     ?= em++
# Debian's emscripten finds its JavaScript modules (acorn, terser) only through Debian's node path, which
# a node installed elsewhere does not search.
export NODE_PATH := /usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))
# A cache the user can write to when emscripten's own is not (its system libraries are built there once).
ifeq ($(shell test -w /usr/share/emscripten/cache && echo yes),)
export EM_CACHE ?= $(HOME)/.cache/velkora-emscripten
endif

CORE_DIRS := model view visual analysis palette platform
CORE_SRCS := $(foreach f,$(foreach d,$(CORE_DIRS),$(wildcard $(SRC)/$(d)/*.cpp $(SRC)/$(d)/*/*.cpp)),$(if $(findstring /qt/,$(f))$(findstring /gui/,$(f)),,$(f)))
WEB_SRCS  := $(wildcard $(SRC)/web/*.cpp)
SRCS      := $(patsubst ./%,%,$(CORE_SRCS) $(WEB_SRCS))
OBJS      := $(patsubst %.cpp,$(OBJ)/%.o,$(SRCS))
# The files that start a helper thread and catch its failure.
CATCHING  := $(patsubst ./%,%,$(shell grep -l -e 'try {' -e 'look_ahead_pipeline.h' $(CORE_SRCS) 2>/dev/null))

CXXFLAGS := -include $(SRC)/web/compat/bit_cast.h -std=c++20 -O2 -msimd128 -ffp-contract=off -I$(SRC) -Wall -Wextra -Wno-unused-parameter -MMD -MP
LDFLAGS  := -O2 -msimd128 -fexceptions -sALLOW_MEMORY_GROWTH=1 -sMODULARIZE=1 -sEXPORT_NAME=VelkoraModule \
            -sENVIRONMENT=web,worker -sFILESYSTEM=1 -sINITIAL_MEMORY=67108864 \
            -sEXPORTED_RUNTIME_METHODS=['cwrap','UTF8ToString'] -sEXPORTED_FUNCTIONS=['_malloc','_free']

PAGE := index.html velkora_page.js velkora_worker.js velkora.css bench.html velkora_bench.js

.PHONY: all
all: $(SITE)/velkora.js $(SITE)/manifest.json $(addprefix $(SITE)/,$(PAGE)) $(SITE)/PAL/.copied $(SITE)/XYB/.copied

$(OBJ)/%.o: %.cpp
	@mkdir -p $(dir $@)
	$(EMXX) $(CXXFLAGS) $(if $(filter $<,$(CATCHING)),-fexceptions) -c $< -o $@

$(SITE)/velkora.js: $(OBJS)
	@mkdir -p $(SITE)
	$(EMXX) $(OBJS) $(LDFLAGS) -o $@

$(SITE)/%: web/site/%
	@mkdir -p $(SITE)
	cp $< $@

$(SITE)/PAL/.copied: $(wildcard dist/PAL/*)
	@mkdir -p $(SITE)/PAL
	cp dist/PAL/*.pal $(SITE)/PAL/
	@touch $@

$(SITE)/XYB/.copied: $(wildcard dist/XYB/*)
	@mkdir -p $(SITE)/XYB
	cp dist/XYB/*.xyb $(SITE)/XYB/
	@touch $@

-include $(OBJS:.o=.d)

# The page's lists of palettes and sample flows: a static site cannot list a folder.
$(SITE)/manifest.json: $(wildcard dist/PAL/*) $(wildcard dist/XYB/*)
	@mkdir -p $(SITE)
	@printf '{"palettes":[%s],"samples":[%s]}\n' \
		"$$(cd dist/PAL && ls *.pal | sed 's/.*/"&"/' | paste -sd,)" \
		"$$(cd dist/XYB && ls *.xyb | sed 's/.*/"&"/' | paste -sd,)" > $@

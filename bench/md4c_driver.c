/* Converts one Markdown file to HTML on stdout with md4c's md_html, as the
 * reference point of bench/run. Debian's libmd4c-html0-dev ships no header,
 * so the one function used is declared here (md4c-html.h, version 0.4). */
#include <stdio.h>
#include <stdlib.h>

int md_html(const char* input, unsigned size, void (*process_output)(const char*, unsigned, void*),
            void* userdata, unsigned parser_flags, unsigned renderer_flags);

static void write_out(const char* text, unsigned size, void* out) { fwrite(text, 1, size, out); }

int main(int argc, char** argv) {
  FILE* in = argc == 2 ? fopen(argv[1], "rb") : NULL;
  if (in == NULL) return fprintf(stderr, "usage: md4c_driver FILE.md\n"), 2;
  fseek(in, 0, SEEK_END);
  long size = ftell(in);
  rewind(in);
  char* text = malloc((size_t)size);
  if (text == NULL || fread(text, 1, (size_t)size, in) != (size_t)size) return 1;
  return md_html(text, (unsigned)size, write_out, stdout, 0, 0) == 0 ? 0 : 1;
}

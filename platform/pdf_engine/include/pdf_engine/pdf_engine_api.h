/*
 * The C interface of our PDF engine (libpdflib_java.so). The PDF access package binds these
 * functions by name at run time; names, argument kinds, order and results are fixed.
 *
 * Common rules:
 * - `p` is a handle from PDF_new. A NULL handle makes every function do nothing and answer its
 *   failure result (-1, or NULL for texts).
 * - Texts are NUL-terminated UTF-8. Every `len` argument must be 0 (the text ends at its NUL).
 *   Argument texts belong to the caller; they are copied when kept.
 * - Texts returned belong to the engine and stay valid until PDF_delete (PDF_get_string, whose
 *   pool keeps every text it hands out) or until the next failing call (PDF_get_errmsg).
 * - Option lists: blank-separated `key=value` items; a value in braces may hold blanks, nested
 *   braces and `\{` `\}` `\\`; a key without a value means `true`. An unknown key is an error.
 * - Errors: with `errorpolicy=exception` (the default) a failing call throws a C++
 *   std::runtime_error whose what() is the message; with `errorpolicy=return` it answers -1
 *   (int and double results) or the empty text, or does nothing (no result), and keeps the
 *   message for PDF_get_errmsg. The message names the function.
 * - Scopes: object (no document), document, page. Each function states where it may be called;
 *   a call elsewhere is an error.
 * - Handles (fonts, spot colours, graphics states, layers) are small ints. Fonts live until
 *   PDF_delete; the others belong to their document and end with it.
 * - Top-down pages (PDF_begin_page_ext with topdown): coordinates start at the top-left corner
 *   and y grows downwards, but angles and placed boxes read as on a bottom-up page, so that
 *   the same calls draw the same picture on both kinds of page:
 *   - arc angles (PDF_arc, PDF_arcn) run counter-clockwise as seen on the page, 0 pointing
 *     right and 90 up the page;
 *   - a fitted image, graphic or imported page has its reference point at the lower-left
 *     corner of its box as seen on the page, and the box grows upwards and to the right from
 *     it; position counts from the left and bottom, the rotate key turns counter-clockwise as
 *     seen on the page, and the object shows upright. A frame drawn at the same reference
 *     point from -height to 0 (top-down y) lies around the box.
 *   Only PDF_rotate keeps the plain meaning of the current coordinates (clockwise as seen on a
 *   top-down page), and text flows start at the box's upper edge, the lower y on top-down pages.
 * - Every key a function accepts is honoured; where a key asks for what the engine always does,
 *   its comment says so, and a value the engine cannot honour is refused with an error naming
 *   the key.
 */
#ifndef KV_PDF_ENGINE_API_H
#define KV_PDF_ENGINE_API_H

#if defined(KV_PDF_ENGINE_BUILD)
#define PDF_API __attribute__((visibility("default")))
#else
#define PDF_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct PDF_s PDF;

/* --- Object and options --------------------------------------------------------------------- */

/* New engine object, object scope, errorpolicy=exception. NULL only when memory runs out.
 * The caller owns it and releases it with PDF_delete. */
PDF_API PDF* PDF_new(void);
/* Releases the object and everything it holds; an open document is dropped unwritten. Never
 * fails; NULL is ignored. */
PDF_API void PDF_delete(PDF* p);

/* Any scope. Keys: errorpolicy={exception|return}; searchpath={folder...} (appends each folder
 * once; empty items are skipped); fontoutline={{name}={file}...} (a font name and its file, the
 * file found through the search paths when relative); stringformat=utf8; textformat=utf8;
 * filenamehandling={unicode|basic|legacy}. */
PDF_API void PDF_set_option(PDF* p, const char* optlist);
/* Any scope. Keys: "searchpath" with "resourcenumber=N" (N from 1): a PDF_get_string index of the
 * N-th search path, -1 when there is none; "scope": a PDF_get_string index
 * of "object", "document" or "page" (index 0 is "object"); "errorpolicy": index of the policy;
 * "major", "minor", "revision": 10, 0, 0. Failure: -1. */
PDF_API double PDF_get_option(PDF* p, const char* key, const char* optlist);
/* Any scope. The text under a string index from PDF_get_option or PDF_info_font; the option list
 * takes no keys. Failure: "" (an unknown index). */
PDF_API const char* PDF_get_string(PDF* p, int idx, const char* optlist);
/* Any scope, never fails: the message of the most recent error, "" when there was none. */
PDF_API const char* PDF_get_errmsg(PDF* p);

/* --- Document --------------------------------------------------------------------------------- */

/* Object scope -> document scope. `filename` is written at PDF_end_document ("" keeps the
 * document in memory and drops it at the end); it is tried for writing at once so that a bad
 * folder fails here, but nothing is left at the name until the document is written (a document
 * dropped by PDF_delete, or one that could not be written, leaves no file). Keys:
 * compatibility={1.3|1.4|1.5|1.6|1.7} (1.7), linearize (false), optimize (false; the writer shares
 * fonts, colour spaces and graphics states anyway), objectstreams={none|other|all} (none; needs 1.5
 * or higher), openmode={none|outlines|thumbnails|fullscreen|layers|attachments} (none; layers shows
 * the layer panel), tempdirname (nothing temporary is written, so the folder is not used).
 * optimize, either value: the writer always shares what it can share, one object for each font,
 * colour space, graphics state, loaded image handle and imported page of a document, and writes
 * nothing else twice. With the environment variable SOURCE_DATE_EPOCH set, dates and /ID are fixed
 * by it (for reproducible output). Result: 1; failure: -1. */
PDF_API int PDF_begin_document(PDF* p, const char* filename, int len, const char* optlist);
/* Document scope -> object scope: embeds font subsets and writes the file. The option list takes
 * no keys. Failure: the file could not be written, or the document has no page (an error naming
 * it; what stood at the name stays). Either way the scope is object scope again. */
PDF_API void PDF_end_document(PDF* p, const char* optlist);
/* Document or page scope. Sets an information entry (Title, Subject, Author, Keywords, Creator or
 * any other key); Producer, CreationDate and ModDate are the engine's. */
PDF_API void PDF_set_info(PDF* p, const char* key, const char* value);

/* --- Pages ------------------------------------------------------------------------------------ */

/* Document scope -> page scope. Width and height in points (both > 0 unless mediabox is given).
 * Keys: topdown (false: y grows downwards from the top-left corner, text stays upright);
 * mediabox, cropbox, trimbox, bleedbox, artbox={llx lly urx ury} in default coordinates. */
PDF_API void PDF_begin_page_ext(PDF* p, double width, double height, const char* optlist);
/* Page scope -> document scope. Open save levels and an active layer are closed. No keys. */
PDF_API void PDF_end_page_ext(PDF* p, const char* optlist);

/* --- Graphics state and coordinates (page scope) -------------------------------------------- */

PDF_API void PDF_save(PDF* p);
/* Failure: no matching PDF_save on this page. */
PDF_API void PDF_restore(PDF* p);
PDF_API void PDF_translate(PDF* p, double tx, double ty);
/* Degrees, counter-clockwise (clockwise on topdown pages). */
PDF_API void PDF_rotate(PDF* p, double phi);
/* Failure: a factor of 0. */
PDF_API void PDF_scale(PDF* p, double sx, double sy);
/* Angles of the x and y axes in degrees; failure: an angle of +-90 or beyond. */
PDF_API void PDF_skew(PDF* p, double alpha, double beta);
/* Failure: a negative width. */
PDF_API void PDF_setlinewidth(PDF* p, double width);
/* Keys: linecap={0|1|2|butt|round|projecting}, linejoin={0|1|2|miter|round|bevel},
 * miterlimit (>= 1), dasharray={on off...} (empty: solid), dashphase, linewidth. */
PDF_API void PDF_set_graphics_option(PDF* p, const char* optlist);
/* Document or page scope. Keys: opacityfill, opacitystroke (0 to 1), blendmode={Normal|Multiply|
 * Screen|Overlay|Darken|Lighten|...}. Equal option sets share one ExtGState. Failure: -1. */
PDF_API int PDF_create_gstate(PDF* p, const char* optlist);
/* Failure: a handle that this document did not create. */
PDF_API void PDF_set_gstate(PDF* p, int gstate);

/* --- Paths (page scope) ----------------------------------------------------------------------- */

PDF_API void PDF_moveto(PDF* p, double x, double y);
/* Failure: no current point. */
PDF_API void PDF_lineto(PDF* p, double x, double y);
/* Counter-clockwise arc from alpha to beta degrees (as seen on the page, top-down pages too);
 * joined to an open path by a line. */
PDF_API void PDF_arc(PDF* p, double x, double y, double r, double alpha, double beta);
/* Clockwise arc, as seen on the page. */
PDF_API void PDF_arcn(PDF* p, double x, double y, double r, double alpha, double beta);
PDF_API void PDF_circle(PDF* p, double x, double y, double r);
PDF_API void PDF_ellipse(PDF* p, double x, double y, double rx, double ry);
PDF_API void PDF_closepath(PDF* p);
/* Painting without a path does nothing. A path left unpainted is dropped by the next
 * operation that is not part of a path. */
PDF_API void PDF_stroke(PDF* p);
PDF_API void PDF_fill(PDF* p);
PDF_API void PDF_fill_stroke(PDF* p);
PDF_API void PDF_closepath_stroke(PDF* p);
PDF_API void PDF_clip(PDF* p);

/* --- Colour ------------------------------------------------------------------------------------
 */

/* Document or page scope. fstype: "fill", "stroke" or "fillstroke"/"both". colorspace: "gray"
 * (c1), "rgb" (c1-c3), "cmyk" (c1-c4), "spot" (c1 a spot handle, c2 the tint). Components 0 to 1.
 * In document scope the colour is only remembered (for PDF_makespotcolor). */
PDF_API void PDF_setcolor(PDF* p, const char* fstype, const char* colorspace, double c1, double c2,
                          double c3, double c4);
/* Document or page scope. A Separation colour space named `spotname` whose alternate is the
 * current fill colour (a spot fill colour gives its alternate at that tint). The same name
 * answers the same handle within a document. Failure: -1 (empty name). */
PDF_API int PDF_makespotcolor(PDF* p, const char* spotname, int len);

/* --- Layers ------------------------------------------------------------------------------------
 */

/* Document or page scope. Keys: defaultstate (true), initialviewstate, initialprintstate.
 * Failure: -1. */
PDF_API int PDF_define_layer(PDF* p, const char* name, int len, const char* optlist);
/* Page scope; ends a layer that is active. */
PDF_API void PDF_begin_layer(PDF* p, int layer);
/* Page scope. Failure: no active layer. */
PDF_API void PDF_end_layer(PDF* p);

/* --- Fonts and text ----------------------------------------------------------------------------
 */

/* Any scope. Loads a TrueType/OpenType font (TrueType outlines only): the file registered with
 * fontoutline for `fontname`, else `fontname` with .ttf or .otf in the search paths. Only the
 * encoding "unicode" is supported. The font is embedded as one or more simple TrueType fonts of
 * up to 255 glyphs each, one byte per glyph, each with its own cmap and a ToUnicode map, cut down
 * to the glyphs shown unless subsetting=false. A character the font lacks is measured and drawn
 * from the first carried fallback font in the search paths that has it (DejaVuSans-Bold.ttf for
 * a bold font, DejaVuSansMono.ttf first for a monospaced one, DejaVuSans.ttf, DejaVuSansMono.ttf),
 * loaded on the first such character; where none has it, U+FFFD of a carried font is drawn (the
 * font's glyph 0 when none is carried) and the ToUnicode map keeps the character.
 * Keys: embedding (true; false is an error with this encoding), subsetting (true).
 * The same name and encoding answer the same handle. Failure: -1. */
PDF_API int PDF_load_font(PDF* p, const char* fontname, int len, const char* encoding,
                          const char* optlist);
/* Page scope. Failure: an unknown font or a size of 0. */
PDF_API void PDF_setfont(PDF* p, int font, double fontsize);
/* Page scope. Places `text` with its baseline starting at (x, y). Failure: no font set. */
PDF_API void PDF_show_xy(PDF* p, const char* text, double x, double y);
/* Any scope. Keywords: ascender, descender (negative), capheight, xheight, italicangle (per unit
 * font size, or at `fontsize=N` of the option list), numglyphs, fontname and fontfile (string
 * indexes for PDF_get_string); cid with unicode=N: the glyph of character N, -1 when the font
 * lacks it; fallbackfont with unicode=N: the handle of the font that draws character N (the font
 * itself or a carried fallback font), -1 when none has it and a replacement is drawn (also -1
 * without unicode). Failure: -1. */
PDF_API double PDF_info_font(PDF* p, int font, const char* keyword, const char* optlist);

/* --- Text flows --------------------------------------------------------------------------------
 */

/* Any scope. A text flow: `text` with inline option lists between "<" and ">" (or the characters
 * of begoptlistchar/endoptlistchar, given as 0xNN or one character), macro definitions
 * "macro {name {options} ...}" and references "&name", character references "&#x2003;",
 * "&#8195;", "&nbsp;" (with charref=true), line feeds as paragraph ends, U+2028, U+000B and
 * U+0013 as line breaks, U+000C as a page break. Keys (also inline): fontname with encoding,
 * font, fontsize, leading (points or N%), alignment and lastalignment={left|center|right|justify},
 * leftindent, rightindent, parindent (points or % of the box width), fillcolor, strokecolor
 * ({gray g}, {rgb r g b}, {cmyk c m y k}, {spot handle tint}, {spotname {name} tint}), underline,
 * underlinewidth, underlineposition, textrendering, wordspacing, charspacing, horizscaling,
 * textrise, maxspacing, minspacing (at most 100% or, in points, the width of a normal blank of
 * the font and size in force: justified lines only widen their blanks; more is an error),
 * hortabsize, ruler, charref, nextline, nextparagraph, nextpage,
 * matchbox={name=n boxheight={top bottom} fillcolor=c strokecolor=c borderwidth=w} or
 * matchbox=end; hortabmethod={ruler|relative} (ruler: tabs go to the ruler's stops),
 * tabalignment (left only), leader={text={...} alignment={none|justify|grid}} or leader=none
 * (copies of the text, "." by default, fill the gap of a tab; grid puts them on a grid of their
 * own width from the box's left edge); escapesequence (false; true: in the text after it \\, \n,
 * \r, \t, \f, \v, \e, \xHH and \NNN (octal) stand for their characters, a backslash before
 * anything else stands for itself); fixedleading (false: a line takes the largest leading of
 * its characters; true: the leading of its first character); avoidbreak (false; true: no line
 * breaks inside the text after it, unless a word alone is wider than the line).
 * embedding=true and subsetting=true are what the engine always does with a font a flow names,
 * kerning=false is how it always sets text: the other value of each is an error naming it.
 * Lines break at blanks and after
 * hyphens; a soft hyphen shows a hyphen where a line breaks at it. A flow lives until the first
 * flow of another document is created. Result: a handle; failure: -1. */
PDF_API int PDF_create_textflow(PDF* p, const char* text, int len, const char* optlist);
/* One option of a run: a key and its value as an option list would hold it (a bare word, or the
 * text inside braces, escapes intact); NULL for a key without a value. */
typedef struct PDF_textflow_option {
  const char* key;
  const char* value;
} PDF_textflow_option;
/* One stretch of a text flow: the inline option list in front of its text, then the text.
 * The list is either `optioncount` items of `options` (keys as in an inline list, "&name" for a
 * macro; the font they name is loaded once they are applied) or, when `options` is NULL and
 * `optlist` is not, the text of a list (even an empty one) as a caller was given it. `text` (NULL
 * for none) is shown as written: "<" and ">" stand for themselves, character references and
 * escape sequences are read as the style in force says. */
typedef struct PDF_textflow_run {
  const PDF_textflow_option* options;
  int optioncount;
  const char* optlist;
  const char* text;
} PDF_textflow_run;
/* Any scope. The text flow that PDF_create_textflow makes of the same runs written as one text
 * with inline option lists, headed by "macro {`macros`}" when `macros` is neither NULL nor empty;
 * no option list is written out and read again. `optlist`: the create options, as there.
 * Needs count >= 0 and runs (when count > 0). Result: a handle; failure: -1 (the messages of
 * PDF_create_textflow). Offered by this engine only: callers look the name up and, without it,
 * write the text. */
PDF_API int PDF_create_textflow_runs(PDF* p, const PDF_textflow_run* runs, int count,
                                     const char* macros, const char* optlist);
/* Page scope. Places the next part of the flow into the box (current user coordinates; the text
 * starts at the upper edge, the lower on top-down pages) and answers why it stopped: "_stop" (the
 * flow is done), "_boxfull", "_nextpage", "_boxempty" (not one line fits, or the box has no
 * width or height). Keys: fitmethod={nofit|clip|auto} (auto shrinks the text until it fits, not
 * below minfontsize, points or N% of the size, 0.1% by default), verticalalign={top|center|bottom|
 * justify}, firstlinedist={leading|ascender|capheight|xheight|number} (leading),
 * lastlinedist={descender|number} (0), maxlines, rewind (1: from the start; -1: again from where
 * the last fit started), showborder, blind (lay out without drawing). */
PDF_API const char* PDF_fit_textflow(PDF* p, int textflow, double llx, double lly, double urx,
                                     double ury, const char* optlist);
/* Any scope; answers of the last fit. Keywords: boxlinecount, totallines, firstparalinecount,
 * lastparalinecount, firstlinedist, lastlinedist, fontscale, leading, lastfont, lastfontsize,
 * leftlinex/y, rightlinex/y, minlinelength, maxlinelength, minliney, maxliney, textendx/y,
 * textheight, textwidth, used (share of the flow placed so far), x1..y4 (corners of the box down
 * to the text's end), lastmark and split (0), boundingbox (-1); returnreason and fittext (the
 * placed text) are PDF_get_string indexes. Failure: -1. */
PDF_API double PDF_info_textflow(PDF* p, int textflow, const char* keyword);
/* Any scope; frees the text flow and what its fits keep. The handle is not valid afterwards. */
PDF_API void PDF_delete_textflow(PDF* p, int textflow);
/* Any scope; the matchboxes placed on the current (or last) page. boxname "*": keyword "count"
 * (number of names) or "name" (num from 1: a PDF_get_string index). A name: "count", and for
 * instance num from 1: exists, width, height, x1..y4 (lower left, lower right, upper right, upper
 * left), boundingbox and rectangle (-1). Failure: -1. */
PDF_API double PDF_info_matchbox(PDF* p, const char* boxname, int len, int num,
                                 const char* keyword);

/* --- Annotations ---------------------------------------------------------------------------------
 */

/* Page scope. The rectangle and all points are in the current coordinates. type, letter case
 * aside: Text (keys open, iconname), Popup (open, parentname: the name of a Text annotation of
 * this page that the popup belongs to), Link, Square and Circle (interiorcolor, linewidth), Line
 * (line={x1 y1 x2 y2}, linewidth), Polygon (polylinelist={x1 y1 ...}, interiorcolor, linewidth),
 * Polyline and Ink (polylinelist, linewidth), FreeText (fontsize), Highlight, Underline,
 * Squiggly, StrikeOut, Stamp (iconname), FileAttachment (filename, embedded; iconname), Movie
 * (filename, referred to), RichMedia (filename, embedded as its asset) and ThreeD or 3D (filename
 * of a .u3d or .prc model). Every type takes contents, name, title and annotcolor={gray g},
 * {rgb r g b} or {cmyk c m y k}; missing geometry follows the rectangle. Another key, or a
 * missing filename, is an error that names it. */
PDF_API void PDF_create_annotation(PDF* p, double llx, double lly, double urx, double ury,
                                   const char* type, const char* optlist);

/* --- Images and SVG graphics ---------------------------------------------------------------------
 */

/* Document or page scope. imagetype: "auto", "png" or "jpeg"; the file is found through the
 * search paths when relative. PNG is embedded decoded (an alpha channel as a soft mask), JPEG as
 * it is. The option list takes no keys. The handle lives until PDF_delete. Failure: -1. */
PDF_API int PDF_load_image(PDF* p, const char* imagetype, const char* filename, int len,
                           const char* optlist);
/* Page scope. Places the image at the reference point (x, y). Fitting keys, also of
 * PDF_fit_graphics, PDF_fit_pdi_page and the Block fills: boxsize={w h}; fitmethod={nofit|clip|
 * auto|meet|slice|entire} (nofit; auto shrinks only an object larger than the box, clip and
 * slice clip to the box); position={h v} in per cent of the free room, or keywords left, right,
 * center, bottom, top ({0 0}); orientate={north|east|south|west}; rotate (degrees, around the
 * reference point); scale (one factor or {sx sy}); matchbox={name=n} (images, graphics and
 * imported pages: the placed box becomes a matchbox of the page). Images
 * also take dpi (else the file's resolution, else 72). On top-down pages the box grows upwards
 * from the reference point as seen on the page (see the common rules above). */
PDF_API void PDF_fit_image(PDF* p, int image, double x, double y, const char* optlist);
/* Any scope. Keywords: imagewidth, imageheight (pixels), resx, resy, transparent, orientation,
 * strips, xid; filename and imagetype (string indexes); clippingpath, iccprofile, imagemask,
 * mirroringx, mirroringy, checkcolorspace, infomode (0); width, height, x1..y4, fitscalex,
 * fitscaley, objectwidth, objectheight of a placement at (0, 0) with the fitting keys of
 * `optlist`. Failure: -1. */
PDF_API double PDF_info_image(PDF* p, int image, const char* keyword, const char* optlist);
/* Document or page scope. type: "auto" or "svg". The SVG is drawn into a form (1 px = 1 pt).
 * Failure: -1. */
PDF_API int PDF_load_graphics(PDF* p, const char* type, const char* filename, int len,
                              const char* optlist);
/* Page scope; the fitting keys of PDF_fit_image. */
PDF_API void PDF_fit_graphics(PDF* p, int graphics, double x, double y, const char* optlist);

/* --- Imported PDF documents and pages ----------------------------------------------------------
 */

/* Any scope. Keys: inmemory (false: read from the file while open; true: the file is read whole
 * now, and later changes to it do not matter), password, requiredmode and infomode (any value:
 * every document that opens can be both queried and imported). The document stays
 * open until PDF_close_pdi_document or PDF_delete. Failure: -1 (missing or damaged file). */
PDF_API int PDF_open_pdi_document(PDF* p, const char* filename, int len, const char* optlist);
/* Any scope; closes the document's pages too. */
PDF_API void PDF_close_pdi_document(PDF* p, int doc);
/* Document or page scope. pagenumber counts from 1. Keys: pdiusebox={media|crop|bleed|trim|art}
 * (crop; a missing box falls back to the crop box, then the media box), cloneboxes (either
 * value: every imported page keeps its boxes for PDF_fit_pdi_page's cloneboxes).
 * Failure: -1 (no such page). */
PDF_API int PDF_open_pdi_page(PDF* p, int doc, int pagenumber, const char* optlist);
PDF_API void PDF_close_pdi_page(PDF* p, int page);
/* Page scope. The fitting keys of PDF_fit_image, and: adjustpage (the page's media box becomes
 * the placed page at the reference point), cloneboxes (the page takes the imported page's media,
 * crop, bleed, trim and art boxes), blind (only the page changes, nothing is drawn). The page
 * is placed as a form XObject, turned as its /Rotate shows it. */
PDF_API void PDF_fit_pdi_page(PDF* p, int page, double x, double y, const char* optlist);
/* Any scope. Keywords: width, height (of the imported box as shown), boundingbox (string index of
 * "{llx lly urx ury}"), x1..y4, fitscalex, fitscaley, objectwidth, objectheight of a placement
 * at (0, 0) with the fitting keys of `optlist`. Failure: -1. */
PDF_API double PDF_info_pdi_page(PDF* p, int page, const char* keyword, const char* optlist);
/* Any scope. Path queries over an open imported document: "pages[i]/..." (a page's keys,
 * inherited ones too, "width", "height" and "blocks", its Block dictionary), "/..." from the
 * trailer ("/Info[3].key"), "[n]" positions in arrays and dictionaries. "length:" and "type:"
 * prefixes; a missing object has the type "null" and the length 0. A Block's /Rect also answers
 * the key "rect". Numbers: numbers and booleans (1, 0); texts: strings (UTF-8), names (without
 * the slash), numbers, booleans. Failure: -1 or "" (a malformed path, a page that does not exist,
 * a missing value or one of another kind). */
PDF_API double PDF_pcos_get_number(PDF* p, int doc, const char* path);
/* The text is valid until the same path is asked again or the document is closed. */
PDF_API const char* PDF_pcos_get_string(PDF* p, int doc, const char* path);

/* --- Object containers and Blocks ----------------------------------------------------------------
 */

/* Any scope. Keys: containertype={dict|array} (required), usage=blocks, and a first entry as for
 * PDF_poca_insert. Containers live until deleted or PDF_delete. Failure: -1. */
PDF_API int PDF_poca_new(PDF* p, const char* optlist);
/* Keys: type={boolean|integer|float|name|string|array|dict}, key (dictionaries; a key set again
 * is replaced), value, values={...} (arrays: one entry each), direct (true; false makes a
 * container value an indirect object). A container value is a container handle. */
PDF_API void PDF_poca_insert(PDF* p, int container, const char* optlist);
/* Keys: recursive (false): the containers inside go too. */
PDF_API void PDF_poca_delete(PDF* p, int container, const char* optlist);
/* PDF_end_page_ext also takes blocks=<dict container>: each entry (name -> Block dictionary) is
 * written into the page's /PieceInfo/PDFlib/Private/Blocks. */

/* Page scope. Fill the Block `blockname` of the imported page `page` (its /Subtype Image, PDF or
 * Text) in the current page's default coordinates: the Block's /Rect is the box, its fitmethod,
 * position, orientate, rotate and scale come before the fitting keys of `optlist`. The text fill
 * fits `text` as a text flow (inline option lists allowed) into the box: the Block's fontname,
 * fontsize and encoding (unicode) come first, then the text options of `optlist`; its text flow
 * fitting keys (fitmethod, verticalalign, ...) go to the fit, after the Block's fitmethod when
 * that is nofit, clip or auto. Result: 1. Failure: -1. */
PDF_API int PDF_fill_imageblock(PDF* p, int page, const char* blockname, int image,
                                const char* optlist);
PDF_API int PDF_fill_pdfblock(PDF* p, int page, const char* blockname, int contents,
                              const char* optlist);
PDF_API int PDF_fill_textblock(PDF* p, int page, const char* blockname, const char* text, int len,
                               const char* optlist);

/* --- Path objects --------------------------------------------------------------------------------
 */

/* Any scope. path -1 starts a new path. type: "move", "line", "addpath" (key svgpath={SVG path
 * data}, moved by the point), "ellipse" and "circle" (key radius={rx ry} or r, centred on the
 * point). Key close: closes the subpath. The first point of a path is its origin: PDF_draw_path
 * puts it on the reference point, and every later point keeps its distance from it.
 * Result: the path handle; failure: -1. */
PDF_API int PDF_add_path_point(PDF* p, int path, double x, double y, const char* type,
                               const char* optlist);
/* Page scope. Keys: fill, stroke (true unless fill or clip is given), clip (stays in force after
 * the call), close, fillcolor and strokecolor ({gray g}, {rgb r g b}, {cmyk c m y k}), linewidth.
 */
PDF_API void PDF_draw_path(PDF* p, int path, double x, double y, const char* optlist);
PDF_API void PDF_delete_path(PDF* p, int path);

#ifdef __cplusplus
}
#endif

#endif /* KV_PDF_ENGINE_API_H */

# The report merge written in awk, as the benchmark's yardstick: the same
# reading, template preparation, field parsing, value escaping, section
# copying, slot filling, stripping and CR LF output as Report's engine.
#   LC_ALL=C awk -v tpl=TEMPLATE -v out=REPORT -f merge.awk DATA
# Run it with LC_ALL=C so that strings are bytes and compare byte by byte.

function fail(msg) {
    printf "merge.awk: %s (line %d)\n", msg, nr > "/dev/stderr"
    failed = 1
    exit 1
}

# Replaces every "from" by "to" in one forward pass.
function replace(s, from, to,    r, p, n) {
    if (from == "" || (p = index(s, from)) == 0) return s
    n = length(from)
    r = ""
    do {
        r = r substr(s, 1, p - 1) to
        s = substr(s, p + n)
    } while ((p = index(s, from)) > 0)
    return r s
}

# Input files are text: CR vanishes, Ctrl-Z ends the file.
function astext(s,    p) {
    if (index(s, "\r")) gsub(/\r/, "", s)
    if ((p = index(s, CTRLZ)) > 0) { s = substr(s, 1, p - 1); atend = 1 }
    return s
}

function isname(c) {
    return c ~ /^[A-Za-z0-9_]$/ || (c >= "\300") || c == "\250" || c == "\270"
}

function clean(s,    i, c, sp, br) {
    i = 1
    while (i <= length(s)) {
        c = substr(s, i, 1)
        if (isname(c)) { i++; continue }
        if (c == "{" || c == "\\") {
            if ((sp = index(substr(s, i), " ")) > 0) { s = substr(s, 1, i - 1) substr(s, i + sp); continue }
            if ((br = index(substr(s, i), "}")) > 0) { s = substr(s, 1, i - 1) substr(s, i + br); continue }
        }
        s = substr(s, 1, i - 1) substr(s, i + 1)
    }
    return s
}

function prepare(t,    mc, o, c, content, after, repl, level, m, b, out, rest) {
    t = replace(t, "\\fcharset0", "\\fcharset204")
    rtf = substr(t, 1, 5) == "{\\rtf"
    limit = rtf ? 9 : 8
    mc = "#"
    out = ""
    rest = t
    while ((o = index(rest, mc)) > 0) {
        c = index(substr(rest, o + 1), mc)
        if (c == 0) fail("marker not closed")
        content = substr(rest, o + 1, c - 1)
        after = substr(rest, o + c + 1)
        if (substr(content, 1, 5) == "FONT=") content = substr(content, 6)
        if (length(content) == 2 && substr(content, 1, 1) == "@") {
            mc = substr(content, 2, 1)
            repl = ""
        } else if (content == "") {
            repl = "\\'23"
        } else {
            if (index(content, "\\'") == 0) content = clean(content)
            if ((content > "D0" && content <= "D9") || (content > "0D" && content <= "9D")) {
                if (substr(content, 1, 1) == "D") level = substr(content, 2, 1) + 0
                else { match(content, /^[0-9]+/); level = substr(content, 1, RLENGTH) + 0 }
                repl = (level >= 1 && level < limit) ? SEC[level] : ""
                if (substr(after, 1, 1) == "}") after = substr(after, 2)
                if ((b = index(after, "}")) > 0) {
                    m = index(after, mc)
                    if (m > 0 && m < b) b = m
                    after = substr(after, b)
                }
            } else if (content == "DATE") repl = DATE
            else if (content == "TIME") repl = TIME
            else if (content == "EOP") repl = rtf ? "{\\page}" : "\f"
            else repl = VT content VT
        }
        out = out substr(rest, 1, o - 1)
        rest = repl after
    }
    return out rest
}

function transform(v) {
    if (index(v, "\\")) v = replace(v, "\\", "\\'5C")
    if (index(v, "{")) v = replace(v, "{", "\\'7B")
    if (index(v, "}")) v = replace(v, "}", "\\'7D")
    if (index(v, "|EO")) {
        v = replace(v, "|EOL:", rtf ? "{\\par}" : "\n")
        v = replace(v, "|EOP:", rtf ? "{\\page}" : "\f")
    }
    return v
}

# One step of "next field": sets F_level, F_slot, F_value, F_rest.
function nextfield(s,    pre, c, r, p, q) {
    c = substr(s, 2, 1)
    F_level = (c ~ /^[0-9]$/) ? c + 0 : 0
    F_slot = ""; F_value = ""; F_rest = ""
    pre = substr(s, 1, 3)
    if (!(pre >= "|0:" && pre <= "|9:")) return
    r = substr(s, 4)
    p = index(r, ":")
    if (p <= 1) return
    F_slot = VT substr(r, 1, p - 1) VT
    r = substr(r, p + 1)
    if ((q = index(r, pre)) > 0) { F_value = substr(r, 1, q - 1); F_rest = substr(r, q) }
    else F_value = r
    F_value = transform(F_value)
}

function flush(    s, p, c, q, t) {
    s = pend
    t = ""
    while (match(s, STRIPRE)) {
        p = RSTART
        c = substr(s, p, 1)
        t = t substr(s, 1, p - 1)
        q = index(substr(s, p + 1), c)
        s = q ? substr(s, p + q + 1) : substr(s, p + 1)
    }
    t = t s
    if (index(t, "\n")) gsub(/\n/, "\r\n", t)
    printf "%s", t > out
    pend = ""
}

function firstsection(s,    i, p, best) {
    best = 0
    for (i = 1; i < limit; i++)
        if ((p = index(s, SEC[i])) > 0 && (best == 0 || p < best)) best = p
    return best
}

function header(line,    p, q) {
    nextfield(line)
    if (F_slot != "" && index(pend, F_slot) == 0 && (p = index(rem, F_slot)) > 0) {
        q = firstsection(substr(rem, p))
        if (q > 0) { pend = pend substr(rem, 1, p + q - 2); rem = substr(rem, p + q - 1) }
        else { pend = pend rem; rem = "" }
    }
    pend = replace(pend, F_slot, F_value)
    prev = 0
}

function section(line, n,    a, b, body, cut) {
    if ((a = index(rem, SEC[n])) == 0) return
    if ((b = index(substr(rem, a + 1), SEC[n])) == 0) return
    body = substr(rem, a + 1, b - 1)
    if (prev == 0) {
        cut = (n == 1) ? a : index(rem, SEC[1])
        if (cut > 1) { pend = pend substr(rem, 1, cut - 1); rem = substr(rem, cut) }
    }
    pend = pend body
    nextfield(line)
    while (F_slot != "") {
        pend = replace(pend, F_slot, F_value)
        if (F_rest == "") break
        nextfield(F_rest)
    }
    flush()
    prev = n
}

BEGIN {
    VT = sprintf("%c", 11)
    CTRLZ = sprintf("%c", 26)
    for (i = 1; i <= 8; i++) SEC[i] = sprintf("%c", i)
    # CP866 to Windows-1251: letters, Yo and the box drawing characters as + - |.
    for (i = 128; i < 256; i++) {
        if (i < 176) j = i + 64
        else if (i >= 224 && i < 240) j = i + 16
        else if (i == 240) j = 168
        else if (i == 241) j = 184
        else j = (i == 179 || i == 186) ? 124 : (i == 196 || i == 205) ? 45 : 43
        OEM[sprintf("%c", i)] = sprintf("%c", j)
    }
    "date +%d.%m.%Y" | getline DATE
    "date +%H:%M" | getline TIME
    RS = "\n"
    t = ""
    atend = 0
    while (!atend && (getline l < tpl) > 0) t = t astext(l) "\n"
    rem = prepare(t)
    STRIPRE = "[" SEC[1] "-" sprintf("%c", limit - 1) VT "]"
    pend = ""
    prev = 0
    oem = 0
    atend = 0
}

{
    if (atend) next
    nr++
    line = astext($0)
    if (oem && line ~ /[\200-\377]/) {
        s = ""
        for (i = 1; i <= length(line); i++) { c = substr(line, i, 1); s = s ((c in OEM) ? OEM[c] : c) }
        line = s
    }
    if (line == "" || substr(line, 1, 1) == "#") next
    if (substr(line, 1, 5) == "|DOS:") { oem = 1; next }
    if (substr(line, 1, 5) == "|WIN:") { oem = 0; next }
    c = substr(line, 2, 1)
    level = (c ~ /^[0-9]$/) ? c + 0 : 0
    if (level >= limit) fail("level not below the section limit")
    if (level == 0) header(line)
    else section(line, level)
}

END {
    if (failed) exit 1
    pend = pend rem
    flush()
}

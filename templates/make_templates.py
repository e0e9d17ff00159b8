#!/usr/bin/env python3
"""Writes the RTF templates of pc's printouts into this folder.

Every template begins with the same header block (organisation, department,
head, contact, title, date) and ends with page numbers in the footer. All
header fields stand before the first section marker, because the report
generator draws the template into the report up to the first section when it
meets a header field. A list's rows are one table row repeated per data line;
the PC reports that cover several PCs nest the components' rows (level 2) in
each PC's part (level 1).

Section markers are written as "{#D1#}{}": the generator removes the text
after a section marker up to the next closing brace, and this spelling leaves
an empty group, so the braces stay balanced in every copy.

Run it after changing a layout: python3 templates/make_templates.py
(python3 templates/make_templates.py labels.rtf writes that template alone).
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# Text width in twips: A4 with 2 cm / 1.5 cm margins, portrait and landscape.
WIDTH_PORTRAIT = 11906 - 1134 - 850
WIDTH_LANDSCAPE = 16838 - 1134 - 850


def rtf_text(text):
    """Escapes text for RTF: Cyrillic as Windows-1251 hex escapes."""
    out = []
    for ch in text:
        if ch in '\\{}':
            out.append('\\' + ch)
        elif ch == '#':
            raise ValueError('a literal "#" would start a marker: ' + text)
        elif ord(ch) < 128:
            out.append(ch)
        else:
            out.append("\\'%02x" % ch.encode('cp1251')[0])
    return ''.join(out)


def field(name):
    return '#' + name + '#'


def section(level):
    return '{#D%d#}{}' % level


BORDER = ('\\clbrdrt\\brdrs\\brdrw10 \\clbrdrl\\brdrs\\brdrw10 '
          '\\clbrdrb\\brdrs\\brdrw10 \\clbrdrr\\brdrs\\brdrw10 ')


def cell_edges(weights, width):
    total = sum(weights)
    edges, x = [], 0
    for i, w in enumerate(weights):
        x = width if i == len(weights) - 1 else x + width * w // total
        edges.append(x)
    return edges


def row(cells, weights, width, heading=False):
    """One table row; cells are RTF texts (already escaped or markers)."""
    parts = ['\\trowd\\trgaph70\\trleft0\\trrh280']
    if heading:
        parts.append('\\trhdr')
    parts.append(' ')
    for edge in cell_edges(weights, width):
        parts.append(BORDER + ('\\clcbpat2 ' if heading else '') + '\\clvertalc\\cellx%d' % edge)
    parts.append('\n')
    style = '\\pard\\intbl\\ql\\plain\\f1' + ('\\fs16\\b' if heading else '\\fs18') + ' '
    for text in cells:
        parts.append(style + text + '\\cell\n')
    parts.append('\\row\n')
    return ''.join(parts)


def columns_rows(columns, width):
    """The heading row and the data row of a table of (tag, title, weight)."""
    weights = [c[2] for c in columns]
    heading = row([rtf_text(c[1]) for c in columns], weights, width, heading=True)
    data = row([field(c[0]) for c in columns], weights, width)
    return heading, data


def paragraph(text, size=20, bold=False, align='ql', space_after=0):
    return ('\\pard\\plain\\%s\\sa%d\\f1\\fs%d%s %s\\par\n'
            % (align, space_after, size, '\\b' if bold else '', text))


def document(body, landscape=False, tema=None):
    """The whole template: fonts, page, footer, header block and body."""
    width = WIDTH_LANDSCAPE if landscape else WIDTH_PORTRAIT
    page = ('\\paperw16838\\paperh11906\\landscape' if landscape
            else '\\paperw11906\\paperh16838')
    head = [
        '{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049\n',
        '{\\fonttbl{\\f0\\froman\\fcharset204\\fprq2 Times New Roman;}'
        '{\\f1\\fswiss\\fcharset204\\fprq2 Arial;}}\n',
        '{\\colortbl;\\red0\\green0\\blue0;\\red217\\green217\\blue217;}\n',
        '{\\info{\\title %s}{\\subject %s}{\\author %s}{\\doccomm %s}}\n'
        % (field('DocName'), field('DocTheme'), field('DocAuthor'), field('DocNotes')),
        page + '\\margl1134\\margr850\\margt1134\\margb1134\\deftab708\n',
        '\\sectd' + ('\\lndscpsxn' if landscape else '') + '\\footery567\n',
        '{\\footer\\pard\\plain\\qr\\f1\\fs16 ' + rtf_text('Страница ') +
        '{\\field{\\*\\fldinst PAGE }{\\fldrslt 1}}' + rtf_text(' из ') +
        '{\\field{\\*\\fldinst NUMPAGES }{\\fldrslt 1}}\\par}\n',
        paragraph(field('firmname'), 22, bold=True),
        paragraph(field('otdel')),
        paragraph(rtf_text('Начальник: ') + field('boss')),
        paragraph(field('tel'), space_after=240),
        paragraph(field('zagolovok'), 28, bold=True, align='qc', space_after=60),
    ]
    if tema:
        head.append(paragraph(tema, 24, bold=True, align='qc', space_after=60))
    head.append(paragraph(rtf_text('по состоянию на ') + field('nawdata'), 20, align='qc',
                          space_after=240))
    return ''.join(head) + body(width) + '\\pard\\plain\\f1\\fs20\\par\n}\n'


def list_template(columns, landscape=False, tema=field('tema')):
    """A list: the heading row, then one row per level-1 line."""
    def body(width):
        heading, data = columns_rows(columns, width)
        return heading + section(1) + '\n' + data + section(1) + '\n'
    return document(body, landscape=landscape, tema=tema)


COMPONENTS = [('element', 'Наименование', 3), ('sid', 'Инв. номер', 2),
              ('modelinfo', 'Информация о модели', 7)]


def card_template():
    """pcpic.rtf: one PC's location (header fields) and its components."""
    def body(width):
        location = [('Тип', 'nametype'), ('Цех (отдел)', 'ceh'),
                    ('Участок (группа)', 'uch'), ('Корпус', 'namebl'),
                    ('Помещение', 'room')]
        text = paragraph(rtf_text('Компьютер № ') + field('idpc'), 24, bold=True,
                         space_after=120)
        for title, tag in location:
            text += row([rtf_text(title), field(tag)], [1, 3], width)
        text += paragraph('', space_after=120)
        heading, data = columns_rows(COMPONENTS, width)
        return text + heading + section(1) + '\n' + data + section(1) + '\n'
    return document(body)


def all_pcs_template():
    """allpcpic.rtf: each PC (level 1) with its components (level 2)."""
    def body(width):
        pc = (rtf_text('ПК № ') + field('idpc') + '\\b0 , ' + field('nametype') +
              rtf_text('; цех: ') + field('ceh') + rtf_text('; участок: ') + field('uch') +
              rtf_text('; корпус: ') + field('namebl') + rtf_text('; помещение: ') +
              field('room'))
        heading, data = columns_rows(COMPONENTS, width)
        return (section(1) + '\n' +
                '\\pard\\plain\\keepn\\sb180\\sa60\\f1\\fs20\\b ' + pc + '\\par\n' +
                heading + section(2) + '\n' + data + section(2) + '\n' +
                section(1) + '\n')
    return document(body)


PC_COLUMNS = [('idpc', 'Номер ПК', 2), ('nametype', 'Тип', 3), ('ceh', 'Цех (отдел)', 2),
              ('uch', 'Участок (группа)', 3), ('namebl', 'Корпус', 2),
              ('room', 'Помещение', 2), ('primech', 'Примечание', 4)]


def component(idbg='Номер', middle=(), pc='Номер ПК'):
    return ([('idbg', idbg, 2), ('model', 'Модель', 3)] + list(middle) +
            [('state', 'Состояние', 2), ('idpc', pc, 2)])


LISTS = {
    'cpupic.rtf': component(middle=[('frc', 'Частота, МГц', 2), ('socket', 'Подключение', 2)]),
    'mbpic.rtf': component(middle=[('mbchip', 'Чип', 2), ('mbpower', 'Питание', 2)]),
    'gdiskpic.rtf': component(),
    'videopic.rtf': component(middle=[('sizem', 'Память, Мб', 2), ('typem', 'Тип памяти', 2),
                                      ('slot', 'Слот', 2)]),
    'mempic.rtf': component(middle=[('size', 'Размер, Мб', 2), ('types', 'Тип', 2),
                                    ('frc', 'Частота', 2)]),
    'monitorpic.rtf': component(middle=[('dgnl', 'Диагональ', 2)]),
    'HDiskpic.rtf': component(middle=[('sizeh', 'Размер, Гб', 2), ('interf', 'Интерфейс', 2)]),
    'netpic.rtf': component(middle=[('speed', 'Скорость, Мб', 2), ('slot', 'Слот', 2),
                                    ('conn', 'Подключение', 2)]),
    'soundpic.rtf': component(middle=[('slot', 'Слот', 2)]),
    'cdpic.rtf': component(middle=[('speed', 'Скорость', 2), ('types', 'Тип', 2)]),
    'mousepic.rtf': component(middle=[('butt', 'Кнопок', 1), ('scr', 'Скроллинг', 2),
                                      ('port', 'Подключение', 2)]),
    'keybpic.rtf': component(middle=[('key', 'Клавиш', 1), ('port', 'Подключение', 2)]),
    'modempic.rtf': component(middle=[('speed', 'Скорость', 2), ('type', 'Тип', 2)]),
    'casepic.rtf': component(middle=[('power', 'Питание', 2), ('volt', 'Мощность, Вт', 2)]),
    'krosspic.rtf': component(),
    'flashpic.rtf': component(middle=[('slot', 'Подключение', 2)]),
    'mconvpic.rtf': component(middle=[('speed', 'Скорость', 2), ('type', 'Тип', 2)]),
    'mcardpic.rtf': component(middle=[('slot', 'Подключение', 2)]),
    'scsipic.rtf': component(middle=[('speed', 'Скорость', 2)]),
    'zippic.rtf': component(),
    'upspic.rtf': component(middle=[('emkost', 'Ёмкость, VA', 2)]),
    'speakpic.rtf': component(middle=[('power', 'Мощность', 2), ('types', 'Тип', 2)]),
    'mgopticpic.rtf': component(),
    'printerpic.rtf': component(middle=[('typepr', 'Тип печати', 2)]),
    'scanerpic.rtf': component(middle=[('typesc', 'Тип', 2), ('port', 'Подключение', 2)]),
    'ComPortpic.rtf': component(middle=[('nport', 'Портов', 1), ('slot', 'Слот', 2)]),
    'switchpic.rtf': [('idbg', 'Номер', 2), ('model', 'Модель', 4), ('nport', 'Портов', 1),
                      ('speed', 'Скорость', 2), ('state', 'Состояние', 2),
                      ('idbgbox', 'Корпус', 2)],
    'NMConvpic.rtf': [('idbg', 'Номер', 2), ('model', 'Модель', 4), ('nport', 'Портов', 1),
                      ('speed', 'Скорость', 2), ('state', 'Состояние', 2),
                      ('idbgbox', 'Корпус', 2)],
    'regadmpic.rtf': [('id', 'Номер', 1), ('name', 'Логин', 2),
                      ('fullname', 'Полное имя пользователя', 4), ('namegr', 'Права', 2),
                      ('descrip', 'Примечание', 4)],
    'usconpic.rtf': [('namegr', 'Права', 2), ('auth_rec', 'Логин', 3),
                     ('date_aut', 'Дата регистрации', 3)],
}


# labels.rtf: an A4 sheet without margins cut into labels. Report fills a
# sheet row per data line, at the level of the number of columns (1..8), so
# the template holds one table row for each; the row height comes from the
# data (rowh), since the number of rows is a setting of pc. A label is two
# cells: the QR code (a picture field) and the texts: the caption of the
# number (c), the number (n), the model (m) and the organisation (f).
PAGE_WIDTH, PAGE_HEIGHT = 11906, 16838
LABEL_BORDER = '\\brdrdash\\brdrw5\\brdrcf3 '


def label_row(columns):
    width = PAGE_WIDTH // columns
    parts = ['\\trowd\\trgaph57\\trleft0\\trrh-' + field('rowh') + '\\trkeep ']
    for i in range(columns):
        left = i * width
        right = PAGE_WIDTH if i == columns - 1 else left + width
        code = left + width * 2 // 5
        parts.append('\\clvertalc\\clbrdrt' + LABEL_BORDER + '\\clbrdrl' + LABEL_BORDER +
                     '\\clbrdrb' + LABEL_BORDER + '\\cellx%d' % code)
        parts.append('\\clvertalc\\clbrdrt' + LABEL_BORDER + '\\clbrdrr' + LABEL_BORDER +
                     '\\clbrdrb' + LABEL_BORDER + '\\cellx%d' % right)
    parts.append('\n')
    for i in range(1, columns + 1):
        n = str(i)
        parts.append('\\pard\\intbl\\qc\\plain\\f1\\fs4 ' + field('PNG=q' + n) + '\\cell\n')
        parts.append('\\pard\\intbl\\ql\\sa40\\plain\\f1\\fs14\\cf3 ' + field('c' + n) +
                     '\\par\\pard\\intbl\\ql\\sa60\\plain\\f1\\fs24\\b ' + field('n' + n) +
                     '\\par\\pard\\intbl\\ql\\sa60\\plain\\f1\\fs16 ' + field('m' + n) +
                     '\\par\\pard\\intbl\\ql\\plain\\f1\\fs14\\cf3 ' + field('f' + n) + '\\cell\n')
    parts.append('\\row\n')
    return ''.join(parts)


def labels_template():
    head = [
        '{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049\n',
        '{\\fonttbl{\\f0\\froman\\fcharset204\\fprq2 Times New Roman;}'
        '{\\f1\\fswiss\\fcharset204\\fprq2 Arial;}}\n',
        '{\\colortbl;\\red0\\green0\\blue0;\\red217\\green217\\blue217;'
        '\\red110\\green110\\blue110;}\n',
        '{\\info{\\title %s}{\\subject %s}{\\author %s}{\\doccomm %s}}\n'
        % (field('DocName'), field('DocTheme'), field('DocAuthor'), field('DocNotes')),
        '\\paperw%d\\paperh%d\\margl0\\margr0\\margt0\\margb0\\deftab708\n' % (PAGE_WIDTH, PAGE_HEIGHT),
        '\\sectd\\marglsxn0\\margrsxn0\\margtsxn0\\margbsxn0\n',
    ]
    body = ''.join(section(c) + '\n' + label_row(c) + section(c) + '\n' for c in range(1, 9))
    # The document's last paragraph: one point high, within the room the
    # rows leave at the foot of the page (reporting/Labels.h, footRoom).
    return ''.join(head) + body + '\\pard\\plain\\sl-20\\slmult0\\fs2\\par\n}\n'


# stocktakepic.rtf: a stocktake's act. The place (tema) and the period head
# it; each group of items (level 1) has its title and a heading row above its
# rows (level 2); the signatures close it.
ACT_COLUMNS = [('idbg', 'Номер', 2), ('what', 'Что', 4), ('recorded', 'Где по учёту', 5),
               ('who', 'Отметил', 2), ('when', 'Когда', 2)]


def act_template():
    def body(width):
        heading, data = columns_rows(ACT_COLUMNS, width)
        signatures = ''.join(paragraph(rtf_text(text), space_after=240)
                             for text in ('Инвентаризацию провели:',
                                          '________________________  /________________/',
                                          '________________________  /________________/'))
        return (paragraph(field('period'), 20, align='qc', space_after=240) +
                section(1) + '\n' +
                '\\pard\\plain\\keepn\\sb180\\sa60\\f1\\fs22\\b ' + field('group') + '\\par\n' +
                heading + section(2) + '\n' + data + section(2) + '\n' +
                section(1) + '\n' + paragraph('', space_after=240) + signatures)
    return document(body, landscape=True, tema=field('tema'))


def main():
    templates = {name: list_template(columns) for name, columns in LISTS.items()}
    templates['pcpic.rtf'] = card_template()
    templates['allpcpic.rtf'] = all_pcs_template()
    templates['perpcpic.rtf'] = list_template(PC_COLUMNS, landscape=True, tema=None)
    templates['labels.rtf'] = labels_template()
    templates['stocktakepic.rtf'] = act_template()
    # Names given on the command line: only those templates.
    chosen = sys.argv[1:]
    unknown = [n for n in chosen if n not in templates]
    if unknown:
        raise SystemExit('no such template: ' + ', '.join(unknown))
    if chosen:
        templates = {n: templates[n] for n in chosen}
    for name, text in sorted(templates.items()):
        with open(os.path.join(HERE, name), 'w', encoding='ascii', newline='\n') as f:
            f.write(text)
    print('%d templates written to %s' % (len(templates), HERE))


if __name__ == '__main__':
    main()

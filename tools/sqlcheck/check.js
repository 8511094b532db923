#!/usr/bin/env node
// Checks the catalogue of SQL Server statements (tests/sqlcheck writes it): every statement must parse
// with node-sql-parser's T-SQL grammar, carry no construct SQL Server lacks, bind one value per
// placeholder, and go forward-only (scratch creations, scratch drops and SETs also directly); every
// statement builder declared under src/ must be in the catalogue; no window may write a statement
// itself.
//
//   node check.js --modules DIR --catalogue FILE --builders FILE --src DIR [--allow FILE]
//
// Exits 1 on any failure, and when the parser cannot be loaded: it never passes without parsing.
'use strict';

const fs = require('fs');
const path = require('path');

// ---------------------------------------------------------------------------------------------
// Text outside string literals, [bracketed] identifiers and comments.

// The statement with every literal, bracketed name and comment blanked out (same length), the
// double-quoted texts found, and whether a quote or bracket is left open.
function mask(sql) {
    let out = '';
    const doubleQuoted = [];
    let unclosed = null;
    let i = 0;
    const n = sql.length;
    const blankUntil = (end) => {
        out += sql.slice(i, end).replace(/[^\n]/g, ' ');
        i = end;
    };
    // The end (exclusive) of a quoted run starting at i with `close` doubled inside; -1 if open.
    const closing = (close) => {
        let j = i + 1;
        while (j < n) {
            if (sql[j] === close) {
                if (sql[j + 1] === close) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return -1;
    };
    while (i < n) {
        const c = sql[i];
        if (c === "'" || c === '[' || c === '"') {
            const end = closing(c === '[' ? ']' : c);
            if (end < 0) {
                unclosed = c === '[' ? 'an unclosed [identifier]' : 'an unclosed quote';
                blankUntil(n);
                break;
            }
            if (c === '"')
                doubleQuoted.push(sql.slice(i, end));
            out += c;
            ++i;
            blankUntil(end - 1);
            out += sql[i];
            ++i;
        } else if (c === '-' && sql[i + 1] === '-') {
            const eol = sql.indexOf('\n', i);
            blankUntil(eol < 0 ? n : eol);
        } else if (c === '/' && sql[i + 1] === '*') {
            const end = sql.indexOf('*/', i + 2);
            if (end < 0) {
                unclosed = 'an unclosed comment';
                blankUntil(n);
                break;
            }
            blankUntil(end + 2);
        } else {
            out += c;
            ++i;
        }
    }
    return { masked: out, doubleQuoted, unclosed };
}

// The statement as the ODBC driver sends it: the n-th "?" outside literals becomes @Pn.
function withDriverPlaceholders(sql) {
    const { masked } = mask(sql);
    let out = '';
    let count = 0;
    for (let i = 0; i < sql.length; ++i) {
        if (masked[i] === '?') {
            out += '@P' + ++count;
        } else {
            out += sql[i];
        }
    }
    return { sql: out, count };
}

// ---------------------------------------------------------------------------------------------
// Constructs SQL Server does not have, matched outside literals on word boundaries.

const B = '(?<![\\p{L}\\p{N}_@#$])'; // no word character before
const E = '(?![\\p{L}\\p{N}_@#$])'; // no word character after
const rule = (pattern, why, editions = ['2000', '2005']) => ({ re: new RegExp(pattern, 'iu'), why, editions });

const REFUSED = [
    rule(`${B}strftime${E}`, 'strftime is SQLite; SQL Server formats dates with CONVERT or DATEPART'),
    rule(`${B}julianday${E}`, 'julianday is SQLite; SQL Server uses DATEDIFF'),
    rule(`${B}date\\s*\\(`, 'date() is SQLite; SQL Server uses CONVERT or DATEADD'),
    rule(`${B}datetime\\s*\\(`, 'datetime() is SQLite; SQL Server uses CONVERT or GETDATE'),
    rule(`${B}length\\s*\\(`, 'length() is SQLite; SQL Server has LEN'),
    rule(`${B}ifnull${E}`, 'IFNULL is SQLite; SQL Server has ISNULL or COALESCE'),
    rule(`${B}limit${E}`, 'LIMIT is SQLite; SQL Server has TOP'),
    rule('\\|\\|', '|| is SQLite concatenation; SQL Server concatenates with +'),
    rule(`${B}temp(?:orary)?\\s+table${E}`, 'CREATE TEMP TABLE is SQLite; SQL Server scratch tables are #name'),
    rule(`${B}temp\\s*\\.`, 'the temp. schema is SQLite; SQL Server scratch tables are #name'),
    rule(`${B}drop\\s+table\\s+if\\s+exists${E}`,
        'DROP TABLE IF EXISTS needs SQL Server 2016; test the object in sysobjects first'),
    rule(`${B}with\\s+recursive${E}`, 'WITH RECURSIVE is SQLite; SQL Server writes a recursive WITH without it'),
    rule(`${B}as\\s+text${E}`, 'CAST(… AS TEXT) is SQLite; SQL Server casts to varchar'),
    rule(`${B}substr\\s*\\(`, 'substr() is SQLite; SQL Server has SUBSTRING, LEFT, RIGHT'),
    rule(`${B}instr\\s*\\(`, 'instr() is SQLite; SQL Server has CHARINDEX'),
    rule(`${B}group_concat${E}`, 'group_concat is SQLite'),
    rule(`${B}offset${E}[\\s\\S]*?${B}fetch${E}`, 'OFFSET … FETCH needs SQL Server 2012'),
    rule(`${B}try_convert${E}`, 'TRY_CONVERT needs SQL Server 2012'),
    rule(`${B}row_number${E}`, 'ROW_NUMBER needs SQL Server 2005', ['2000']),
    rule(`${B}sys\\s*\\.`, 'the sys. catalog views need SQL Server 2005; 2000 has sysobjects', ['2000']),
];

// Why a statement cannot go to SQL Server as it stands, apart from its grammar.
function refusals(sql, edition) {
    const { masked, doubleQuoted, unclosed } = mask(sql);
    const reasons = [];
    if (unclosed)
        reasons.push(unclosed);
    for (const q of doubleQuoted)
        reasons.push(`double-quoted ${q} (SQL Server reads strings in '' and names in [])`);
    for (const r of REFUSED) {
        if (!r.editions.includes(edition))
            continue;
        const m = r.re.exec(masked);
        if (m)
            reasons.push(`"${sql.substr(m.index, Math.min(m[0].length, 40))}": ${r.why}`);
    }
    return reasons;
}

// ---------------------------------------------------------------------------------------------
// How a statement is sent (the path and cursor a traced run recorded). With a scrollable cursor the
// ODBC driver runs a statement inside a server cursor (sp_cursoropen) instead of sending it as a plain
// batch; a prepared statement runs inside a call (sp_prepexec). A scratch table made, or a SET made,
// inside such a call may end with it: those go directly, as plain batches without values.

// What kind of session statement this is, or null: a scratch table's creation (SELECT … INTO #…),
// a scratch drop (DROP TABLE #…) or a SET.
function sessionKind(sql) {
    const { masked } = mask(sql);
    // A bracketed name is blanked in the mask: read the name's first character in the statement.
    const scratchAt = (i) => sql[i] === '#' || (sql[i] === '[' && sql[i + 1] === '#');
    const anyScratch = (re) => {
        for (let m; (m = re.exec(masked));)
            if (scratchAt(m.index + m[0].length))
                return true;
        return false;
    };
    if (new RegExp(`^\\s*select${E}`, 'iu').test(masked) && anyScratch(new RegExp(`${B}into\\s+`, 'giu')))
        return 'a scratch table creation (SELECT … INTO #…)';
    if (new RegExp(`^\\s*set${E}`, 'iu').test(masked))
        return 'a SET';
    if (anyScratch(new RegExp(`${B}drop\\s+table\\s+`, 'giu')))
        return 'a scratch drop';
    return null;
}

// Why a statement may not be sent the way the catalogue says it was.
function sendingReasons(e) {
    const reasons = [];
    const traced = e.path !== undefined && e.path !== null;
    if (traced && e.path !== 'direct' && e.path !== 'prepared')
        reasons.push(`sent by an unknown path ${JSON.stringify(e.path)}`);
    if (traced && typeof e.forwardOnly !== 'boolean')
        reasons.push('sent with no cursor recorded');
    if (e.forwardOnly === false)
        reasons.push('sent with a scrollable cursor: the driver runs it inside a server cursor (sp_cursoropen) ' +
            'instead of as a plain batch; send it forward-only');
    if (e.path === 'direct' && (e.params || []).length > 0)
        reasons.push('sent directly with bound values');
    const kind = sessionKind(e.sql);
    if (kind && !traced)
        reasons.push(`${kind} with no path recorded: catalogue it through the run that sends it`);
    else if (kind && e.path !== 'direct')
        reasons.push(`${kind} sent ${e.path}: it must go directly, without values, or what it makes ends with the call`);
    return reasons;
}

// ---------------------------------------------------------------------------------------------
// The grammar.

function loadParser(modulesDir) {
    let module;
    const where = path.resolve(modulesDir, 'node_modules', 'node-sql-parser');
    try {
        module = require(where);
    } catch (e) {
        throw new Error(`node-sql-parser is not installed in ${modulesDir} (${e.code || e.message}); ` +
            'run tools/sqlcheck/install.sh ' + modulesDir);
    }
    const parser = new module.Parser();
    return (sql) => parser.astify(sql, { database: 'transactsql' });
}

// The grammar's complaint: where in the statement, and what it found there.
function grammarReason(err, sql) {
    const message = String(err.message).split('\n')[0];
    const found = / but (.*) found\.?$/.exec(message);
    const at = err.location && err.location.start ? err.location.start.offset : undefined;
    const where = at === undefined ? '' : ` at ${at}, near "${sql.slice(Math.max(0, at - 30), at + 20)}"`;
    return `T-SQL grammar${where}: ${found ? `unexpected ${found[1]}` : message.slice(0, 300)}`;
}

// Checks the entries; returns the failures and the statements that parsed.
function checkEntries(entries, parse, allowList) {
    const failures = [];
    const used = new Set();
    let parsed = 0;
    for (const e of entries) {
        const reasons = refusals(e.sql, e.edition).concat(sendingReasons(e));
        const driver = withDriverPlaceholders(e.sql);
        const values = (e.params || []).length;
        if (driver.count !== values)
            reasons.push(`${driver.count} placeholders but ${values} bound values`);
        let grammarOk = false;
        try {
            parse(driver.sql);
            grammarOk = true;
        } catch (err) {
            // A known gap of the grammar: parse the statement again with a stand-in for the
            // construct, so that the rest of it is still checked.
            const key = `${e.subsystem}/${e.builder}`;
            const gaps = allowList.filter((a) => a.label === key && driver.sql.includes(a.construct));
            if (gaps.length > 0) {
                let text = driver.sql;
                for (const a of gaps)
                    text = text.split(a.construct).join(a.standIn);
                try {
                    parse(text);
                    grammarOk = true;
                    for (const a of gaps)
                        used.add(a);
                } catch (err2) {
                    reasons.push(grammarReason(err2, text));
                }
            } else {
                reasons.push(grammarReason(err, driver.sql));
            }
        }
        if (grammarOk)
            ++parsed;
        if (reasons.length > 0)
            failures.push({ entry: e, reasons, sent: driver.sql });
    }
    return { failures, parsed, used };
}

// ---------------------------------------------------------------------------------------------
// Coverage: the builders declared under src/ against the catalogue's listing.

const RETURNS = '(?:db::)?(?:SqlText|QList<(?:db::)?SqlText>|std::array<(?:db::)?SqlText,\\s*\\d+>|std::optional<(?:db::)?SqlText>)';
const DECLARATION = new RegExp(`^\\s*(?:static\\s+|virtual\\s+)?${RETURNS}\\s+([\\p{L}\\p{N}_]+)\\s*\\(`, 'u');
const CLASS = /^(?:class|struct)\s+([\p{L}\p{N}_]+)(?:\s*(?::[^;]*)?)?\s*\{?\s*$/u;
// Windows: the frm… forms and the shared window bases (…Window).
const isWindowFile = (file) => /^frm/i.test(path.basename(file)) || /Window\.(h|cpp)$/.test(path.basename(file));

function walk(dir, out = []) {
    for (const d of fs.readdirSync(dir, { withFileTypes: true })) {
        const p = path.join(dir, d.name);
        if (d.isDirectory())
            walk(p, out);
        else
            out.push(p);
    }
    return out;
}

function subsystemOf(srcDir, file) {
    return path.relative(srcDir, path.dirname(file)).split(path.sep).join('/').replace(/^reports\//, '');
}

// Statement builders declared in headers (windows excepted: they call builders), by subsystem.
function declaredBuilders(srcDir) {
    const found = [];
    for (const file of walk(srcDir)) {
        if (!file.endsWith('.h') || isWindowFile(file))
            continue;
        let cls = null;
        for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
            const c = CLASS.exec(line);
            if (c) {
                cls = c[1];
                continue;
            }
            if (/^};/.test(line)) {
                cls = null;
                continue;
            }
            const d = DECLARATION.exec(line);
            if (d && !(d[1] === 'operator'))
                found.push({ subsystem: subsystemOf(srcDir, file), builder: cls ? `${cls}::${d[1]}` : d[1], file });
        }
    }
    return found;
}

// Statement text written inside a window instead of through a builder.
function windowStatements(srcDir) {
    const found = [];
    for (const file of walk(srcDir)) {
        if (!file.endsWith('.cpp') || !isWindowFile(file))
            continue;
        fs.readFileSync(file, 'utf8').split('\n').forEach((line, i) => {
            if (/SqlText\s*\(\s*(?:QStringLiteral\s*\(\s*|QString\s*\(\s*)?"/.test(line))
                found.push(`${path.relative(srcDir, file)}:${i + 1}`);
        });
    }
    return found;
}

function readListing(file) {
    const listed = new Map(); // "subsystem\tbuilder" → { statements, within }
    for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
        if (!line.trim())
            continue;
        const [subsystem, builder, what] = line.split('\t');
        const m = /^part of (.*)$/.exec(what);
        if (what === 'nothing on SQL Server')
            listed.set(`${subsystem}\t${builder}`, { statements: 0, nothing: true });
        else
            listed.set(`${subsystem}\t${builder}`, m ? { within: m[1] } : { statements: parseInt(what, 10) });
    }
    return listed;
}

function checkCoverage(srcDir, listingFile) {
    const problems = [];
    const listed = readListing(listingFile);
    const declared = declaredBuilders(srcDir);
    for (const d of declared) {
        const l = listed.get(`${d.subsystem}\t${d.builder}`);
        if (!l) {
            problems.push(`${d.subsystem}/${d.builder} (${path.relative(srcDir, d.file)}) is in no catalogue entry`);
        } else if (l.within !== undefined) {
            const w = listed.get(`${d.subsystem}\t${l.within}`);
            if (!w || !w.statements)
                problems.push(`${d.subsystem}/${d.builder} is listed as part of ${l.within}, which has no statements`);
        }
    }
    for (const where of windowStatements(srcDir))
        problems.push(`${where} writes a statement in a window; route it through a builder`);
    // The listing per subsystem, for the log.
    const bySubsystem = new Map();
    for (const [key, l] of listed) {
        const [subsystem, builder] = key.split('\t');
        if (!bySubsystem.has(subsystem))
            bySubsystem.set(subsystem, []);
        bySubsystem.get(subsystem).push(l.within !== undefined ? `${builder} (in ${l.within})`
            : l.nothing ? `${builder} (nothing on SQL Server)` : `${builder} ×${l.statements}`);
    }
    return { problems, declared: declared.length, bySubsystem };
}

// ---------------------------------------------------------------------------------------------

function readCatalogue(file) {
    return fs.readFileSync(file, 'utf8').split('\n').filter((l) => l.trim()).map((l) => JSON.parse(l));
}

function readAllowList(file) {
    if (!file)
        return [];
    const list = JSON.parse(fs.readFileSync(file, 'utf8'));
    for (const a of list) {
        if (!a.label || !a.construct || typeof a.standIn !== "string" || !a.why)
            throw new Error(`allow-list entry without label, construct, standIn and why: ${JSON.stringify(a)}`);
    }
    return list;
}

function args(argv) {
    const out = {};
    for (let i = 0; i < argv.length; i += 2) {
        if (!argv[i].startsWith('--') || argv[i + 1] === undefined)
            throw new Error(`bad arguments near ${argv[i]}`);
        out[argv[i].slice(2)] = argv[i + 1];
    }
    return out;
}

function main() {
    const a = args(process.argv.slice(2));
    for (const k of ['modules', 'catalogue', 'builders', 'src'])
        if (!a[k])
            throw new Error(`--${k} is missing`);
    const parse = loadParser(a.modules);
    const entries = readCatalogue(a.catalogue);
    if (entries.length === 0)
        throw new Error(`the catalogue ${a.catalogue} holds no statement`);
    const allowList = readAllowList(a.allow);
    // An allow-list entry names one catalogued builder, never a whole subsystem.
    const builders = new Set(entries.map((e) => `${e.subsystem}/${e.builder}`));
    let failed = false;
    for (const x of allowList) {
        if (!builders.has(x.label)) {
            console.log(`FAIL allow-list: ${x.label} is no catalogued builder`);
            failed = true;
        }
    }

    const { failures, parsed, used } = checkEntries(entries, parse, allowList);
    for (const f of failures) {
        console.log(`FAIL [${f.entry.edition}] ${f.entry.label}`);
        for (const r of f.reasons)
            console.log(`    ${r}`);
        console.log(`    ${f.sent}`);
    }
    for (const x of allowList) {
        if (!used.has(x)) {
            console.log(`FAIL allow-list: ${x.label} ${x.construct} was not needed; remove the entry`);
            failed = true;
        } else {
            console.log(`allowed: ${x.label} ${x.construct}: ${x.why}`);
        }
    }

    const coverage = checkCoverage(a.src, a.builders);
    console.log('builders per subsystem:');
    for (const [subsystem, list] of [...coverage.bySubsystem].sort())
        console.log(`  ${subsystem}: ${list.sort().join(', ')}`);
    for (const p of coverage.problems)
        console.log(`FAIL coverage: ${p}`);

    const editions = [...new Set(entries.map((e) => e.edition))].sort().join(' and ');
    console.log(`${coverage.declared} builders declared under src/, ${coverage.problems.length} not covered`);
    const traced = entries.filter((e) => e.path !== undefined && e.path !== null).length;
    console.log(`${entries.length} statements (SQL Server ${editions}), ${parsed} parse as T-SQL, ` +
        `${traced} sent by a traced run, ${entries.length - failures.length} pass every check`);
    failed = failed || failures.length > 0 || coverage.problems.length > 0;
    return failed ? 1 : 0;
}

module.exports = { mask, withDriverPlaceholders, refusals, sessionKind, sendingReasons, loadParser, checkEntries, readCatalogue, readAllowList };

if (require.main === module) {
    try {
        process.exitCode = main();
    } catch (e) {
        console.log(`FAIL ${e.message}`);
        process.exitCode = 1;
    }
}

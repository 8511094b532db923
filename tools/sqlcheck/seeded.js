#!/usr/bin/env node
// Shows that the check catches what it is for: faults seeded into a scratch copy of the catalogue
// (an unbalanced parenthesis for the grammar; length( and || for the refused constructs; a scrollable
// cursor, and a scratch creation, scratch drop and SET sent prepared, for the sending) fail with
// their label and reason, the matching keeps to code outside literals and [names] on word
// boundaries, and a missing parser fails the check instead of passing it.
//
//   node seeded.js --modules DIR --catalogue FILE --builders FILE --src DIR --allow FILE
'use strict';

const assert = require('assert');
const childProcess = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const check = require('./check.js');

const a = {};
const argv = process.argv.slice(2);
for (let i = 0; i < argv.length; i += 2)
    a[argv[i].replace(/^--/, '')] = argv[i + 1];

let failures = 0;
function test(name, body) {
    try {
        body();
        console.log(`PASS ${name}`);
    } catch (e) {
        ++failures;
        console.log(`FAIL ${name}: ${e.message}`);
    }
}

test('refused constructs keep to code outside literals and [names], on word boundaries', () => {
    const cases = [
        // [statement, edition, refused?]
        ["Select GETDATE(), DATEADD(d, 1, x), LEN(a) From t", '2000', false],
        ["Select length(a) From t", '2000', true],
        ["Select LENGTH (a) From t", '2005', true],
        ["Select 'length(a) || limit' From t", '2000', false],
        ["Select [date(], [a||b] From t", '2000', false],
        ["Select a From t Where b = 'it''s || here'", '2000', false],
        ["Select a || b From t", '2005', true],
        ["Select a From t -- limit\n", '2000', false],
        ["Select a From t LIMIT 1", '2000', true],
        ["Select datelimit, limited, ifnullx From t", '2000', false],
        ["Select IfNull(a, 0) From t", '2000', true],
        ["Select \"a\" From t", '2005', true],
        ["Select a From temp.x", '2000', true],
        ["Select a From tempdb.dbo.sysobjects", '2000', false],
        ["Select a From tempdb.sys.objects", '2000', true],
        ["Select a From tempdb.sys.objects", '2005', false],
        ["Select ROW_NUMBER() Over (Order By a) From t", '2000', true],
        ["Select ROW_NUMBER() Over (Order By a) From t", '2005', false],
        ["Select a From t Order By a OFFSET 5 ROWS FETCH NEXT 5 ROWS ONLY", '2005', true],
        ["Select CAST(a AS TEXT), substr(a,1,2), instr(a,'x'), group_concat(a) From t", '2000', true],
        ["Select SUBSTRING(a,1,2), CHARINDEX('x',a) From t", '2000', false],
        ["Select a From t Where b = 'open", '2000', true],
    ];
    for (const [sql, edition, refused] of cases)
        assert.strictEqual(check.refusals(sql, edition).length > 0, refused, `${edition}: ${sql}`);
});

test('every statement goes forward-only; scratch creations, scratch drops and SETs directly', () => {
    const drop = "if exists (select * from tempdb.dbo.sysobjects where id = object_id(N'tempdb..[#D_1]') " +
        "and xtype = N'U') drop table [#D_1]";
    const create = 'select ZJ_JE into [#DanJu_1_2] from 单据视图 Where 1 = 0';
    const cases = [
        // [statement, path, forwardOnly, fails?]
        ['Select a From t', 'prepared', true, false],
        ['Select a From t', 'prepared', false, true],
        ['Select a From t', 'direct', false, true],
        // A builder's statement alone: how it is sent is not known.
        ['Select a From t', null, null, false],
        [create, 'direct', true, false],
        [create, 'prepared', true, true],
        [create, null, null, true],
        [create, 'direct', false, true],
        ['select a into [DanJu] from v', 'prepared', true, false],
        ["Select 'into #x', [into #y] From t", 'prepared', true, false],
        ['INSERT INTO [#DanJu_1_2] select ZJ_JE from 单据视图', 'prepared', true, false],
        ['SET LOCK_TIMEOUT 3000', 'direct', true, false],
        ['SET LOCK_TIMEOUT 3000', 'prepared', true, true],
        ['SET LOCK_TIMEOUT -1', null, null, true],
        ['Update t Set a = 1', 'prepared', true, false],
        [drop, 'direct', true, false],
        [drop, 'prepared', true, true],
        ['DROP TABLE t', 'prepared', true, false],
        ['Select a From t', 'prepared', undefined, true],
    ];
    for (const [sql, path, forwardOnly, fails] of cases) {
        const reasons = check.sendingReasons({ sql, path, forwardOnly, params: [] });
        assert.strictEqual(reasons.length > 0, fails, `${path} ${forwardOnly}: ${sql}: ${reasons.join('; ')}`);
    }
    assert.strictEqual(check.sendingReasons({ sql: 'Select a From t Where b = ?', path: 'direct', forwardOnly: true,
        params: [1] }).length, 1, 'a direct statement with values');
});

test('placeholders outside literals become @P1, @P2, … as the driver sends them', () => {
    const r = check.withDriverPlaceholders("Select '?' From t Where a=? And [b?]=? And c Like ? Escape '\\'");
    assert.strictEqual(r.sql, "Select '?' From t Where a=@P1 And [b?]=@P2 And c Like @P3 Escape '\\'");
    assert.strictEqual(r.count, 3);
});

test('the check fails when the parser is missing', () => {
    const empty = fs.mkdtempSync(path.join(os.tmpdir(), 'sqlcheck-none-'));
    try {
        assert.throws(() => check.loadParser(empty), /node-sql-parser is not installed/);
        const run = childProcess.spawnSync(process.execPath, [path.join(__dirname, 'check.js'), '--modules', empty,
            '--catalogue', a.catalogue, '--builders', a.builders, '--src', a.src, '--allow', a.allow], { encoding: 'utf8' });
        assert.strictEqual(run.status, 1, run.stdout);
        assert.match(run.stdout, /FAIL node-sql-parser is not installed/);
    } finally {
        fs.rmSync(empty, { recursive: true, force: true });
    }
});

test('seeded faults in a scratch copy of the catalogue fail with their label and reason', () => {
    const entries = check.readCatalogue(a.catalogue);
    // Statements of the reports, not the dialect's own samples.
    const pick = (edition, test) => {
        const e = entries.find((x) => x.edition === edition && x.subsystem !== 'platform/db' && test(x));
        assert.ok(e, `no ${edition} statement to seed`);
        return e;
    };
    // The grammar: a parenthesis left open in a statement that parses.
    const paren = pick('2000', (x) => x.subsystem === 'collection_rate' && /^SELECT Sum/i.test(x.sql) && x.sql.includes(')'));
    const cut = paren.sql.lastIndexOf(')');
    paren.sql = paren.sql.slice(0, cut) + paren.sql.slice(cut + 1);
    // The refused list: SQLite's length( where the dialect's SQL Server branch writes LEN(, and its ||
    // where that branch concatenates with +.
    const length = pick('2000', (x) => x.subsystem === 'personnel' && x.sql.includes('LEN('));
    length.sql = length.sql.replace('LEN(', 'length(');
    const concat = pick('2005', (x) => x.builder === 'officeBuildingQuery' && x.sql.includes(') + ('));
    concat.sql = concat.sql.replace(') + (', ') || (');
    // How statements are sent: a traced sum through a scrollable cursor, and a traced scratch creation,
    // scratch drop and SET prepared instead of direct.
    const scrollable = pick('2005', (x) => x.path === 'prepared' && /^SELECT Sum/i.test(x.sql));
    scrollable.forwardOnly = false;
    // The SETs are the writing transaction's, catalogued with the database layer.
    const prepared = (kind, edition) => {
        const e = entries.find((x) => x.edition === edition && x.path === 'direct' && check.sessionKind(x.sql) === kind);
        assert.ok(e, `no ${edition} ${kind} sent directly to seed`);
        e.path = 'prepared';
        return e;
    };
    const creation = prepared('a scratch table creation (SELECT … INTO #…)', '2000');
    const set = prepared('a SET', '2005');
    const drop = prepared('a scratch drop', '2005');
    const seeded = [paren, length, concat, scrollable, creation, set, drop];
    assert.ok(new Set(seeded).size === seeded.length, 'different statements');
    for (const [what, e] of [['an unbalanced parenthesis', paren], ['length(', length], ['||', concat],
        ['a scrollable cursor', scrollable], ['the prepared path', creation], ['the prepared path', set],
        ['the prepared path', drop]])
        console.log(`seeded ${what} into [${e.edition}] ${e.label}`);

    const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'sqlcheck-seeded-'));
    try {
        const copy = path.join(scratch, 'sqlserver-statements.jsonl');
        fs.writeFileSync(copy, entries.map((e) => JSON.stringify(e)).join('\n') + '\n');
        const run = childProcess.spawnSync(process.execPath, [path.join(__dirname, 'check.js'), '--modules', a.modules,
            '--catalogue', copy, '--builders', a.builders, '--src', a.src, '--allow', a.allow],
            { encoding: 'utf8', maxBuffer: 256 * 1024 * 1024 });
        assert.strictEqual(run.status, 1, 'the seeded copy must fail');
        const failed = run.stdout.split('\n').filter((l) => /^FAIL \[/.test(l));
        assert.deepStrictEqual(failed.sort(), seeded.map((e) => `FAIL [${e.edition}] ${e.label}`).sort(),
            run.stdout.slice(0, 4000));
        const reasonsOf = (e) => {
            const lines = run.stdout.split('\n');
            const at = lines.indexOf(`FAIL [${e.edition}] ${e.label}`);
            const out = [];
            for (let i = at + 1; i < lines.length && lines[i].startsWith('    '); ++i)
                out.push(lines[i]);
            return out.join('\n');
        };
        assert.match(reasonsOf(paren), /T-SQL grammar.*: unexpected end of input/);
        assert.doesNotMatch(reasonsOf(paren), /SQLite/);
        assert.match(reasonsOf(length), /length\(\) is SQLite/);
        assert.match(reasonsOf(concat), /\|\| is SQLite concatenation/);
        assert.match(reasonsOf(scrollable), /scrollable cursor.*server cursor/);
        assert.match(reasonsOf(creation), /scratch table creation .* sent prepared: it must go directly/);
        assert.match(reasonsOf(set), /a SET sent prepared: it must go directly/);
        assert.match(reasonsOf(drop), /a scratch drop sent prepared: it must go directly/);
    } finally {
        fs.rmSync(scratch, { recursive: true, force: true });
    }
});

console.log(failures === 0 ? 'every seeded fault was caught' : `${failures} seeded checks failed`);
process.exitCode = failures === 0 ? 0 : 1;

// Tests of the DWG converter that need no DWG file: the geometry helpers, the DXF writer (its
// output is read back with ezdxf) and the command line's failure handling.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  edgesToPolyline, sampleSpline, lineweightCode, cleanMText, splitChunks, writeDxf,
} from '../dwg2dxf.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const script = path.join(here, '..', 'dwg2dxf.mjs');
const python = '/usr/bin/python3';
const hasEzdxf = spawnSync(python, ['-c', 'import ezdxf'], { stdio: 'ignore' }).status === 0;

const near = (a, b, eps = 1e-9) => assert.ok(Math.abs(a - b) <= eps, `${a} != ${b}`);

// The point halfway along a polyline segment with the given bulge.
function bulgeMidpoint(p, q, bulge) {
  const mx = (p.x + q.x) / 2;
  const my = (p.y + q.y) / 2;
  const dx = q.x - p.x;
  const dy = q.y - p.y;
  const sagitta = (bulge * Math.hypot(dx, dy)) / 2;
  const len = Math.hypot(dx, dy);
  // The arc bulges to the right of the chord for a positive (counter-clockwise) bulge.
  return { x: mx + (dy / len) * sagitta, y: my - (dx / len) * sagitta };
}

test('hatch edge loops become closed polylines that follow the arcs', async (t) => {
  const cases = [
    {
      name: 'counter-clockwise quarter arc',
      edges: [
        { type: 1, start: { x: 0, y: 0 }, end: { x: 1, y: 0 } },
        { type: 2, center: { x: 0, y: 0 }, radius: 1, startAngle: 0, endAngle: Math.PI / 2, isCCW: true },
        { type: 1, start: { x: 0, y: 1 }, end: { x: 0, y: 0 } },
      ],
      points: [[0, 0], [1, 0], [0, 1]],
      arcFrom: 1,
      arcMid: [Math.SQRT1_2, Math.SQRT1_2],
    },
    {
      // Clockwise arcs store complementary angles: start -0 = 0 deg, end -(3pi/2) = pi/2.
      name: 'clockwise arc with complementary angles',
      edges: [
        { type: 1, start: { x: 0, y: 0 }, end: { x: 0, y: 1 } },
        { type: 2, center: { x: 0, y: 0 }, radius: 1, startAngle: 3 * Math.PI / 2, endAngle: 2 * Math.PI, isCCW: false },
        { type: 1, start: { x: 1, y: 0 }, end: { x: 0, y: 0 } },
      ],
      points: [[0, 0], [0, 1], [1, 0]],
      arcFrom: 1,
      arcMid: [Math.SQRT1_2, Math.SQRT1_2],
    },
    {
      name: 'edge stored backwards is turned round',
      edges: [
        { type: 1, start: { x: 0, y: 0 }, end: { x: 2, y: 0 } },
        { type: 1, start: { x: 2, y: 2 }, end: { x: 2, y: 0 } },
        { type: 1, start: { x: 2, y: 2 }, end: { x: 0, y: 0 } },
      ],
      points: [[0, 0], [2, 0], [2, 2]],
    },
  ];
  for (const c of cases) {
    await t.test(c.name, () => {
      const v = edgesToPolyline(c.edges);
      const round = (x) => Math.round(x * 1e9) / 1e9 + 0;
      assert.deepEqual(v.map((p) => [round(p.x), round(p.y)]), c.points);
      if (c.arcFrom !== undefined) {
        const p = v[c.arcFrom];
        const q = v[(c.arcFrom + 1) % v.length];
        const m = bulgeMidpoint(p, q, p.bulge);
        near(m.x, c.arcMid[0]);
        near(m.y, c.arcMid[1]);
      } else {
        assert.ok(v.every((p) => p.bulge === 0));
      }
    });
  }

  await t.test('a full circle becomes two half circles', () => {
    const v = edgesToPolyline([{ type: 2, center: { x: 5, y: 5 }, radius: 2, startAngle: 0, endAngle: 2 * Math.PI, isCCW: true }]);
    assert.equal(v.length, 2);
    near(v[0].x, 7);
    near(v[1].x, 3);
    near(v[0].bulge, 1);
    near(v[1].bulge, 1);
  });

  await t.test('an elliptic arc is traced between its end points', () => {
    const v = edgesToPolyline([{ type: 3, center: { x: 0, y: 0 }, end: { x: 4, y: 0 }, lengthOfMinorAxis: 0.5,
      startAngle: 0, endAngle: Math.PI, isCCW: true }, { type: 1, start: { x: -4, y: 0 }, end: { x: 4, y: 0 } }]);
    near(v[0].x, 4);
    near(v[0].y, 0);
    const top = v.reduce((a, b) => (b.y > a.y ? b : a));
    near(top.y, 2, 1e-6);
  });
});

test('splines are sampled on the curve', () => {
  // A clamped cubic with four control points is a Bezier curve.
  const ctrl = [{ x: 0, y: 0 }, { x: 1, y: 2 }, { x: 3, y: 2 }, { x: 4, y: 0 }];
  const pts = sampleSpline(3, [0, 0, 0, 0, 1, 1, 1, 1], ctrl);
  assert.deepEqual([pts[0].x, pts[0].y], [0, 0]);
  assert.deepEqual([pts.at(-1).x, pts.at(-1).y], [4, 0]);
  const mid = pts[(pts.length - 1) / 2];
  near(mid.x, 2);
  near(mid.y, 1.5);
  // Weights pull a rational curve towards the heavier control point.
  const heavy = sampleSpline(3, [0, 0, 0, 0, 1, 1, 1, 1],
    ctrl.map((c, i) => ({ ...c, weight: i === 1 ? 5 : 1 })));
  assert.ok(heavy[(heavy.length - 1) / 2].x < 2);
  // A knot vector that does not fit falls back to the control polygon, then the fit points.
  assert.equal(sampleSpline(3, [0, 1], ctrl).length, 4);
  assert.equal(sampleSpline(3, [], [], [{ x: 0, y: 0 }, { x: 1, y: 1 }]).length, 2);
});

test('lineweight indices map to DXF lineweights', () => {
  for (const [index, code] of [[0, 0], [7, 25], [13, 60], [23, 211], [29, -1], [30, -2], [31, -3], [26, -3], [undefined, -3]]) {
    assert.equal(lineweightCode(index), code, `index ${index}`);
  }
});

test('MTEXT content keeps line breaks and splits without breaking characters', () => {
  assert.equal(cleanMText('a\r\nb\nc\tx'), 'a\\Pb\\Pc x');
  const text = 'ş'.repeat(249) + '😀' + 'ğ'.repeat(300);
  const chunks = splitChunks(text);
  assert.equal(chunks.join(''), text);
  assert.ok(chunks.every((c) => Array.from(c).length <= 250));
  assert.equal(chunks.length, 3);
});

// ----------------------------------------------------------------------------------------
// The DXF writer, checked by reading its output back with ezdxf.

const base = (type, handle, extra) => ({ type, handle, layer: 'E-LINK', colorIndex: 256, lineType: '', lineweight: 29, ...extra });
const text = (s, extra = {}) => ({ text: s, thickness: 0, startPoint: { x: 1, y: 2 }, endPoint: { x: 0, y: 0 },
  textHeight: 2.5, rotation: 0, xScale: 1, obliqueAngle: 0, styleName: 'Standard', generationFlag: 0, halign: 0, valign: 0, ...extra });

function fixture() {
  const model = [
    base('LINE', '100', { startPoint: { x: 0, y: 0, z: 0 }, endPoint: { x: 10, y: 0, z: 0 }, colorIndex: 1, lineweight: 7 }),
    base('ARC', '101', { center: { x: 0, y: 0, z: 0 }, radius: 5, startAngle: 0, endAngle: Math.PI / 2 }),
    base('TEXT', '102', text('Priz hattı', { rotation: Math.PI / 2, xScale: 0, halign: 1, valign: 2, endPoint: { x: 7, y: 8 } })),
    base('LWPOLYLINE', '103', { flag: 512, constantWidth: 0, elevation: 0, thickness: 0,
      vertices: [{ x: 0, y: 0, bulge: 0 }, { x: 4, y: 0, bulge: 1 }, { x: 4, y: 4, bulge: 0 }] }),
    base('POLYLINE2D', '104', { flag: 1, vertices: [{ x: 0, y: 0, bulge: 0, flag: 0 }] }),
    base('INSERT', '105', { name: 'PRIZ', insertionPoint: { x: 3, y: 4, z: 0 }, xScale: 2, yScale: 2, zScale: 1,
      rotation: Math.PI, attribs: [{ ...base('ATTRIB', '106', {}), text: text('P1'), tag: 'NO', flags: 0 }] }),
    base('INSERT', '107', { name: '', insertionPoint: { x: 0, y: 0, z: 0 }, xScale: 1, yScale: 1, zScale: 1, rotation: 0, attribs: [] }),
    base('DIMENSION', '108', { subclassMarker: 'AcDbAlignedDimension', name: '*D', dimensionType: 33,
      definitionPoint: { x: 0, y: 5, z: 0 }, textPoint: { x: 5, y: 6 }, subDefinitionPoint1: { x: 0, y: 0, z: 0 },
      subDefinitionPoint2: { x: 10, y: 0, z: 0 }, text: '', styleName: 'ISO-25', measurement: 10 }),
    base('HATCH', '109', { patternName: 'SOLID,_O', solidFill: 1, hatchStyle: 0, patternType: 1, boundaryPaths: [
      { boundaryPathTypeFlag: 1, edges: [
        { type: 1, start: { x: 0, y: 0 }, end: { x: 2, y: 0 } },
        { type: 1, start: { x: 2, y: 0 }, end: { x: 2, y: 2 } },
        { type: 1, start: { x: 2, y: 2 }, end: { x: 0, y: 0 } }] }] }),
    base('MTEXT', '10A', { insertionPoint: { x: 0, y: 0, z: 0 }, textHeight: 2, rectWidth: 50, attachmentPoint: 1,
      drawingDirection: 1, text: 'Satır 1\n' + 'x'.repeat(600), styleName: 'Notlar', direction: { x: 1, y: 0, z: 0 } }),
    base('SPLINE', '10B', { flag: 8, degree: 3, knots: [0, 0, 0, 0, 1, 1, 1, 1],
      controlPoints: [{ x: 0, y: 0, z: 0 }, { x: 1, y: 1, z: 0 }, { x: 2, y: 1, z: 0 }, { x: 3, y: 0, z: 0 }], fitPoints: [] }),
    base('LWPOLYLINE', '10C', { flag: 0, vertices: [{ x: 1, y: 1, bulge: 0 }] }),
    base('MLINE', '10D', {}),
    base('CIRCLE', '100', { center: { x: 1, y: 1, z: 0 }, radius: 1 }),
    base('ACAD_TABLE', '10F', { startPoint: { x: 50, y: 60, z: 0 }, directionVector: { x: 0, y: 1, z: 0 }, blockRecordHandle: '24' }),
    base('IMAGE', '10E', { position: { x: 0, y: 0, z: 0 }, uPixel: { x: 0.1, y: 0, z: 0 }, vPixel: { x: 0, y: 0.1, z: 0 },
      imageSize: { x: 640, y: 480 }, imageDefHandle: '300', flags: 7 }),
  ];
  return {
    header: { INSUNITS: 4 },
    tables: {
      LAYER: { entries: [
        { name: '0', colorIndex: 7, lineType: 'Continuous', lineweight: 31 },
        { name: 'E-LINK', colorIndex: 3, lineType: 'Continuous', lineweight: 9, off: true },
        { name: 'ARSIV', colorIndex: 5, lineType: 'Continuous', lineweight: 31 },
      ] },
      LTYPE: { entries: [] },
      STYLE: { entries: [{ name: 'Standard', font: 'txt', widthFactor: 1 }] },
      DIMSTYLE: { entries: [] },
      BLOCK_RECORD: { entries: [
        { name: '*Model_Space', handle: '1F', entities: model },
        { name: 'PRIZ', handle: '20', flags: 2, basePoint: { x: 0, y: 0, z: 0 }, entities: [
          base('CIRCLE', '200', { center: { x: 0, y: 0, z: 0 }, radius: 1, layer: '0' }),
          base('ATTDEF', '201', { text: text(undefined), prompt: 'Numara', tag: 'NO', flags: 0, layer: '0' })] },
        { name: 'priz', handle: '21', flags: 0, entities: [] },
        { name: '*D', handle: '22', flags: 1, entities: [] },
        { name: '*T', handle: '24', flags: 1, entities: [base('LINE', '203', { startPoint: {}, endPoint: { x: 1 } })] },
        { name: '*Paper_Space0', handle: '23', entities: [base('LINE', '202', { startPoint: {}, endPoint: {} })] },
      ] },
    },
    objects: { IMAGEDEF: [{ handle: '300', fileName: 'plan.png', size: { x: 640, y: 480 }, sizeOfOnePixel: { x: 1, y: 1 } }] },
  };
}

const readBack = `
import sys, json, ezdxf
doc = ezdxf.readfile(sys.argv[1])
out = {'version': doc.dxfversion, 'insunits': doc.header.get('$INSUNITS'), 'entities': [], 'layers': {}, 'blocks': {}}
for l in doc.layers:
    out['layers'][l.dxf.name] = {'color': l.dxf.color, 'flags': l.dxf.flags, 'lineweight': l.dxf.lineweight}
for b in doc.blocks:
    out['blocks'][b.name] = [e.dxftype() for e in b] if not b.name.lower().startswith('*model') else None
handles = []
for e in doc.modelspace():
    d = {'type': e.dxftype(), 'handle': e.dxf.handle, 'layer': e.dxf.layer, 'color': e.dxf.color, 'lineweight': e.dxf.lineweight}
    handles.append(e.dxf.handle)
    t = e.dxftype()
    if t == 'ARC': d.update(start=e.dxf.start_angle, end=e.dxf.end_angle)
    if t == 'TEXT': d.update(text=e.dxf.text, rotation=e.dxf.rotation, width=e.dxf.width, halign=e.dxf.halign, valign=e.dxf.valign, align=list(e.dxf.align_point)[:2])
    if t == 'LWPOLYLINE': d.update(closed=e.closed, points=[list(p) for p in e.get_points('xyb')])
    if t == 'INSERT':
        d.update(name=e.dxf.name, scale=[e.dxf.xscale, e.dxf.yscale], rotation=e.dxf.rotation, attribs=[(a.dxf.tag, a.dxf.text) for a in e.attribs])
        for a in e.attribs: handles.append(a.dxf.handle)
    if t == 'DIMENSION': d.update(block=e.dxf.geometry, dimtype=e.dxf.dimtype, p13=list(e.dxf.defpoint2)[:2], p14=list(e.dxf.defpoint3)[:2], style=e.dxf.dimstyle)
    if t == 'HATCH': d.update(solid=e.dxf.solid_fill, pattern=e.dxf.pattern_name, paths=[[list(v)[:2] for v in p.vertices] for p in e.paths])
    if t == 'MTEXT': d.update(text=e.text, style=e.dxf.style)
    if t == 'SPLINE': d.update(degree=e.dxf.degree, control=len(e.control_points), knots=len(e.knots))
    if t == 'IMAGE': d.update(file=e.image_def.dxf.filename, size=list(e.dxf.image_size)[:2])
    out['entities'].append(d)
out['unique_handles'] = len(handles) == len(set(handles))
print(json.dumps(out))
`;

test('the DXF writer output reads back with the drawing intact', { skip: !hasEzdxf && 'needs python3-ezdxf' }, async (t) => {
  const raw = {
    polylineVertices: new Map([['104', [
      { x: 0, y: 0, bulge: 0, flag: 0, startWidth: 0, endWidth: 0 },
      { x: 5, y: 5, bulge: 0, flag: 16, startWidth: 0, endWidth: 0 },
      { x: 10, y: 0, bulge: 0.5, flag: 8, startWidth: 0, endWidth: 0 },
      { x: 10, y: 10, bulge: 0, flag: 8, startWidth: 0, endWidth: 0 }]]]),
    // Old drawings name an entity's layer and block by table position, resolved beforehand.
    entityFix: new Map([['107', { layer: 'ARSIV', colorIndex: 5, blockHandle: '21' }]]),
    layerState: [null, { name: 'E-LINK', frozen: false, off: true, locked: true }, { name: 'ARSIV', frozen: true, off: false, locked: false }],
  };
  const { text: dxf, skipped, counts } = writeDxf(fixture(), raw, 'AC1015');
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'dwg2dxf-'));
  const file = path.join(dir, 'out.dxf');
  fs.writeFileSync(file, dxf, 'utf8');
  const r = spawnSync(python, ['-c', readBack, file], { encoding: 'utf8' });
  fs.rmSync(dir, { recursive: true, force: true });
  assert.equal(r.status, 0, r.stderr);
  const doc = JSON.parse(r.stdout);
  const byHandle = (h) => doc.entities.find((e) => e.handle === h);
  const ofType = (type) => doc.entities.filter((e) => e.type === type);

  await t.test('header and tables', () => {
    assert.equal(doc.version, 'AC1021');
    assert.equal(doc.insunits, 4);
    assert.deepEqual(doc.layers['E-LINK'], { color: -3, flags: 4, lineweight: 35 });
    assert.deepEqual(doc.layers.ARSIV, { color: 5, flags: 1, lineweight: -3 });
    assert.ok(!('*D' in doc.blocks), 'bare anonymous block name gets a number');
    assert.ok(!Object.keys(doc.blocks).some((b) => /paper_space0/i.test(b)), 'other layouts left out');
  });

  await t.test('entity properties and units', () => {
    const line = byHandle('100');
    assert.equal(line.color, 1);
    assert.equal(line.lineweight, 25);
    assert.deepEqual([byHandle('101').start, byHandle('101').end], [0, 90]);
    const txt = byHandle('102');
    assert.equal(txt.text, 'Priz hattı');
    assert.deepEqual([txt.rotation, txt.width, txt.halign, txt.valign, txt.align], [90, 1, 1, 2, [7, 8]]);
    assert.equal(byHandle('103').closed, true);
    assert.deepEqual(byHandle('103').points[1], [4, 0, 1]);
  });

  await t.test('old-style polyline becomes a lightweight polyline without frame points', () => {
    const pl = byHandle('104');
    assert.equal(pl.type, 'LWPOLYLINE');
    assert.equal(pl.closed, true);
    assert.deepEqual(pl.points, [[0, 0, 0], [10, 0, 0.5], [10, 10, 0]]);
  });

  await t.test('block references, attributes and dimensions', () => {
    const ins = byHandle('105');
    assert.equal(ins.name, 'PRIZ');
    assert.deepEqual([ins.scale, ins.rotation], [[2, 2], 180]);
    assert.deepEqual(ins.attribs, [['NO', 'P1']]);
    const other = byHandle('107');
    assert.notEqual(other.name.toUpperCase(), 'PRIZ', 'a second block with the same name is renamed');
    assert.match(other.name, /^priz_\d+$/);
    assert.ok(other.name in doc.blocks);
    assert.deepEqual([other.layer, other.color], ['ARSIV', 5]);
    assert.deepEqual(doc.blocks.PRIZ, ['CIRCLE', 'ATTDEF']);
    const dim = byHandle('108');
    assert.match(dim.block, /^\*D\d+$/);
    assert.ok(dim.block in doc.blocks);
    assert.deepEqual([dim.dimtype, dim.p13, dim.p14, dim.style], [33, [0, 0], [10, 0], 'ISO-25']);
  });

  await t.test('hatch, mtext, spline and image', () => {
    const h = byHandle('109');
    assert.deepEqual([h.solid, h.pattern], [1, 'SOLID']);
    assert.deepEqual(h.paths, [[[0, 0], [2, 0], [2, 2]]]);
    const mt = byHandle('10A');
    assert.equal(mt.text, 'Satır 1\\P' + 'x'.repeat(600));
    assert.equal(mt.style, 'Notlar');
    assert.deepEqual([byHandle('10B').degree, byHandle('10B').control, byHandle('10B').knots], [3, 4, 8]);
    assert.deepEqual([byHandle('10E').file, byHandle('10E').size], ['plan.png', [640, 480]]);
    const table = byHandle('10F');
    assert.deepEqual([table.type, table.rotation], ['INSERT', 90]);
    assert.deepEqual(doc.blocks[table.name], ['LINE']);
  });

  await t.test('malformed and unsupported entities are skipped and counted', () => {
    assert.equal(byHandle('10C'), undefined);
    assert.deepEqual(Object.fromEntries(skipped), { LWPOLYLINE: 1, MLINE: 1, PAPER_SPACE: 1 });
    assert.equal(ofType('CIRCLE').length, 1);
    assert.equal(counts.entities, doc.entities.length);
    assert.ok(doc.unique_handles, 'a repeated handle is replaced');
  });
});

// ----------------------------------------------------------------------------------------
// Command line

function run(args, env = {}) {
  return spawnSync(process.execPath, [script, ...args], { encoding: 'utf8', env: { ...process.env, ...env } });
}

test('the command line fails cleanly and never leaves a partial output', async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'dwg2dxf-cli-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const out = path.join(dir, 'out.dxf');
  const write = (name, bytes) => {
    const p = path.join(dir, name);
    fs.writeFileSync(p, bytes);
    return p;
  };
  const garbage = Buffer.concat([Buffer.from('AC1015'), Buffer.alloc(20000, 0x5a)]);
  const cases = [
    { name: 'no arguments', args: [] },
    { name: 'missing input', args: [path.join(dir, 'none.dwg'), out] },
    { name: 'not a DWG', args: [write('text.dwg', 'hello\n'), out] },
    { name: 'empty file', args: [write('empty.dwg', '')], extra: [out] },
    { name: 'DWG header with garbage', args: [write('garbage.dwg', garbage), out] },
    { name: 'output folder missing', args: [write('g2.dwg', garbage), path.join(dir, 'no', 'out.dxf')] },
    { name: 'time limit', args: [write('g3.dwg', garbage), out], env: { DWG2DXF_TIME_LIMIT_MS: '1' } },
  ];
  for (const c of cases) {
    await t.test(c.name, () => {
      fs.writeFileSync(out, 'previous');
      const r = run([...c.args, ...(c.extra || [])], c.env);
      assert.equal(r.status, 2, r.stderr);
      assert.match(r.stderr, /^dwg2dxf: \S/);
      assert.equal(fs.readFileSync(out, 'utf8'), 'previous', 'existing output untouched');
      assert.deepEqual(fs.readdirSync(dir).filter((f) => f.endsWith('.tmp')), []);
    });
  }
});

test('a DWG cut short fails instead of converting to nothing, in a worker or in process', async (t) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'dwg2dxf-cut-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const cut = path.join(dir, 'cut.dwg');
  fs.copyFileSync(path.join(here, '..', '..', '..', 'tests', 'files', 'data', 'hostile', 'truncated_2007.dwg'), cut);
  const out = path.join(dir, 'out.dxf');
  for (const env of [{}, { DWG2DXF_IN_PROCESS: '1' }]) {
    const r = run([cut, out], env);
    assert.equal(r.status, 2, r.stderr);
    assert.match(r.stderr, /no object could be read/);
    assert.equal(fs.existsSync(out), false);
  }
});

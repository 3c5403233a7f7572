#!/usr/bin/env node
// Converts a DWG drawing to an ASCII DXF file that Devreplan's DXF importer reads.
//
//   node dwg2dxf.mjs IN.dwg OUT.dxf
//
// Exit codes: 0 success; 2 bad usage, unreadable or unsupported input (a short English
// reason goes to stderr); 1 an internal error of this converter.
// Entity types that are read but not converted are reported on stderr, one line per type:
// "skipped TYPE N". A file that decodes with signs of damage (objects may be missing) adds
// the line "damaged CODE" with LibreDWG's error bits.
//
// The DWG is decoded by LibreDWG compiled to WebAssembly (@mlightcad/libredwg-web). The
// decoding runs in a worker thread that the main thread stops after a time limit, because a
// malformed file can send the decoder into a loop that JavaScript cannot interrupt (with
// DWG2DXF_IN_PROCESS=1 in the environment it runs in the main thread instead, for callers
// that stop the process themselves after their own time limit). The DXF
// is written to a temporary file next to OUT and renamed at the end, so a failed run never
// leaves a half-written OUT.
//
// Text encoding: the decoder hands over Unicode strings. The output is UTF-8 and declares
// $ACADVER AC1021 (the 2007 format), the first DXF version that is UTF-8 by definition, so
// every reader decodes the text as UTF-8 whatever $DWGCODEPAGE says. Apart from that, the
// entities, tables and blocks written here follow the 2000 (AC1015) layout, which the 2007
// format keeps unchanged for them.

import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { Worker, isMainThread, parentPort, workerData } from 'node:worker_threads';

const DEFAULT_TIME_LIMIT_MS = 45000;
const DEG = 180 / Math.PI;
const TAU = 2 * Math.PI;

class InputError extends Error {}

// ---------------------------------------------------------------------------------------
// Small helpers

function num(v, fallback = 0) {
  const n = typeof v === 'number' ? v : Number(v);
  return Number.isFinite(n) ? n : fallback;
}

function fmt(v) {
  const n = num(v);
  return Object.is(n, -0) ? '0' : String(n);
}

function int(v, fallback = 0) {
  return Math.trunc(num(v, fallback));
}

function pt(p) {
  return { x: num(p?.x), y: num(p?.y), z: num(p?.z) };
}

function isZeroVec(p) {
  return !p || (num(p.x) === 0 && num(p.y) === 0 && num(p.z) === 0);
}

// An extrusion is written only when it is a real direction other than +Z.
function extrusionOf(p) {
  if (isZeroVec(p)) return null;
  const e = pt(p);
  if (Math.abs(e.x) < 1e-12 && Math.abs(e.y) < 1e-12 && e.z > 0) return null;
  return e;
}

// DXF values are single lines: control characters (newlines included) become spaces.
export function cleanText(s) {
  if (s === undefined || s === null) return '';
  return String(s).replace(/[\u0000-\u001f]+/g, ' ');
}

// MTEXT keeps paragraph breaks as its own \P code.
export function cleanMText(s) {
  if (s === undefined || s === null) return '';
  return String(s).replace(/\r\n|\r|\n/g, '\\P').replace(/[\u0000-\u001f]/g, ' ');
}

// Splits MTEXT content into the chunks of at most 250 characters DXF allows per group,
// never between the two halves of a surrogate pair.
export function splitChunks(s, size = 250) {
  const chars = Array.from(s);
  const out = [];
  for (let i = 0; i < chars.length; i += size) out.push(chars.slice(i, i + size).join(''));
  return out.length ? out : [''];
}

// DWG stores lineweights as an index into a fixed table; DXF group 370 wants hundredths of a
// millimetre, or -1 BYLAYER, -2 BYBLOCK, -3 DEFAULT.
const LINEWEIGHTS = [0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106,
  120, 140, 158, 200, 211];

export function lineweightCode(index) {
  const i = int(index, -1);
  if (i >= 0 && i < LINEWEIGHTS.length) return LINEWEIGHTS[i];
  if (i === 29) return -1;
  if (i === 30) return -2;
  return -3;
}

// Parses an AutoCAD version string ("AC1015") to its number; anything older than the
// numbered formats counts as 0.
function versionNumber(hdr) {
  const m = /^AC(\d{4})$/.exec(hdr || '');
  return m ? Number(m[1]) : 0;
}

// ---------------------------------------------------------------------------------------
// Hatch boundaries: every loop is written as a polyline loop (vertices with bulges). Line and
// arc edges convert exactly; ellipse and spline edges are approximated by short segments.

const ELLIPSE_SEGMENTS = 64;
const SPLINE_SEGMENTS_PER_SPAN = 8;

function arcEdgeGeometry(edge) {
  const c = pt(edge.center);
  const r = num(edge.radius);
  let a0;
  let a1;
  const ccw = edge.isCCW === undefined ? true : Boolean(edge.isCCW);
  if (ccw) {
    a0 = num(edge.startAngle);
    a1 = num(edge.endAngle);
    while (a1 <= a0) a1 += TAU;
    if (a1 - a0 > TAU) a1 = a0 + TAU;
  } else {
    // Clockwise arcs are stored with complementary angles: the arc runs clockwise from
    // -start to -end.
    a0 = -num(edge.startAngle);
    a1 = -num(edge.endAngle);
    while (a1 >= a0) a1 -= TAU;
    if (a0 - a1 > TAU) a1 = a0 - TAU;
  }
  return { c, r, a0, a1 };
}

function edgeToPieces(edge) {
  switch (edge?.type) {
    case 1: { // line
      return { points: [pt(edge.start), pt(edge.end)], bulges: [0] };
    }
    case 2: { // circular arc
      const { c, r, a0, a1 } = arcEdgeGeometry(edge);
      const sweep = a1 - a0;
      const at = (a) => ({ x: c.x + r * Math.cos(a), y: c.y + r * Math.sin(a), z: 0 });
      if (Math.abs(sweep) >= TAU - 1e-9) {
        // A full circle needs two half-circle segments.
        const half = a0 + sweep / 2;
        const b = Math.tan(sweep / 8);
        return { points: [at(a0), at(half), at(a1)], bulges: [b, b] };
      }
      return { points: [at(a0), at(a1)], bulges: [Math.tan(sweep / 4)] };
    }
    case 3: { // elliptic arc
      const c = pt(edge.center);
      const major = pt(edge.end);
      const ratio = num(edge.lengthOfMinorAxis, 1);
      const minor = { x: -major.y * ratio, y: major.x * ratio };
      const g = arcEdgeGeometry({ center: c, radius: 1, startAngle: edge.startAngle,
        endAngle: edge.endAngle, isCCW: edge.isCCW });
      const n = Math.max(4, Math.ceil(ELLIPSE_SEGMENTS * Math.abs(g.a1 - g.a0) / TAU));
      const points = [];
      for (let i = 0; i <= n; i++) {
        const t = g.a0 + (g.a1 - g.a0) * (i / n);
        points.push({ x: c.x + major.x * Math.cos(t) + minor.x * Math.sin(t),
          y: c.y + major.y * Math.cos(t) + minor.y * Math.sin(t), z: 0 });
      }
      return { points, bulges: new Array(n).fill(0) };
    }
    case 4: { // spline
      const points = sampleSpline(edge.degree, edge.knots, edge.controlPoints, edge.fitDatum);
      if (points.length < 2) return null;
      return { points, bulges: new Array(points.length - 1).fill(0) };
    }
    default:
      return null;
  }
}

// Evaluates a (possibly rational) B-spline by de Boor's algorithm. Falls back to the control
// polygon, then to the fit points, when the knot vector does not match.
export function sampleSpline(degree, knots, controlPoints, fitPoints) {
  const p = int(degree);
  const ctrl = (controlPoints || []).map((c) => ({ x: num(c.x), y: num(c.y), z: num(c.z),
    w: c.weight === undefined && c.w === undefined ? 1 : num(c.weight ?? c.w, 1) }));
  const k = (knots || []).map((v) => num(v));
  const n = ctrl.length;
  if (p >= 1 && n > p && k.length === n + p + 1) {
    const lo = k[p];
    const hi = k[n];
    if (hi > lo) {
      const spans = n - p;
      const samples = Math.min(4000, Math.max(2, spans * SPLINE_SEGMENTS_PER_SPAN));
      const out = [];
      for (let s = 0; s <= samples; s++) {
        const u = s === samples ? hi : lo + (hi - lo) * (s / samples);
        let span = p;
        while (span < n - 1 && u >= k[span + 1]) span++;
        const d = [];
        for (let j = 0; j <= p; j++) {
          const c = ctrl[span - p + j];
          d.push({ x: c.x * c.w, y: c.y * c.w, z: c.z * c.w, w: c.w });
        }
        for (let r = 1; r <= p; r++) {
          for (let j = p; j >= r; j--) {
            const i = span - p + j;
            const den = k[i + p - r + 1] - k[i];
            const a = den === 0 ? 0 : (u - k[i]) / den;
            d[j] = { x: (1 - a) * d[j - 1].x + a * d[j].x, y: (1 - a) * d[j - 1].y + a * d[j].y,
              z: (1 - a) * d[j - 1].z + a * d[j].z, w: (1 - a) * d[j - 1].w + a * d[j].w };
          }
        }
        const q = d[p];
        const w = q.w === 0 ? 1 : q.w;
        out.push({ x: q.x / w, y: q.y / w, z: q.z / w });
      }
      return out;
    }
  }
  if (n >= 2) return ctrl.map(({ x, y, z }) => ({ x, y, z }));
  return (fitPoints || []).map(pt);
}

function close(a, b, tol) {
  return Math.abs(a.x - b.x) <= tol && Math.abs(a.y - b.y) <= tol;
}

// Turns an edge loop into polyline vertices. Edges are expected head to tail; an edge stored
// the other way round is reversed so the outline stays connected.
export function edgesToPolyline(edges) {
  const pieces = (edges || []).map(edgeToPieces).filter(Boolean);
  if (!pieces.length) return [];
  let extent = 0;
  for (const pc of pieces) for (const p of pc.points) extent = Math.max(extent, Math.abs(p.x), Math.abs(p.y));
  const tol = Math.max(1e-9, extent * 1e-9) * 1000;
  const verts = [];
  let prevEnd = null;
  for (let i = 0; i < pieces.length; i++) {
    let { points, bulges } = pieces[i];
    const first = points[0];
    const last = points[points.length - 1];
    const reverse = prevEnd ? !close(first, prevEnd, tol) && close(last, prevEnd, tol)
      : (i + 1 < pieces.length && !touches(last, pieces[i + 1], tol) && touches(first, pieces[i + 1], tol));
    if (reverse) {
      points = points.slice().reverse();
      bulges = bulges.slice().reverse().map((b) => -b);
    }
    for (let j = 0; j < bulges.length; j++) {
      if (j === 0 && prevEnd && close(points[0], prevEnd, tol) && verts.length) {
        verts[verts.length - 1] = { ...verts[verts.length - 1], x: points[0].x, y: points[0].y };
        verts[verts.length - 1].bulge = bulges[0];
        continue;
      }
      verts.push({ x: points[j].x, y: points[j].y, bulge: bulges[j] });
    }
    verts.push({ x: points[points.length - 1].x, y: points[points.length - 1].y, bulge: 0 });
    prevEnd = points[points.length - 1];
  }
  // The loop is closed: drop the final vertex when it repeats the first one.
  if (verts.length > 1 && close(verts[0], verts[verts.length - 1], tol)) verts.pop();
  return verts;
}

function touches(p, piece, tol) {
  return close(p, piece.points[0], tol) || close(p, piece.points[piece.points.length - 1], tol);
}

// ---------------------------------------------------------------------------------------
// DXF writer

class DxfOut {
  constructor() {
    this.parts = [];
  }

  g(code, value) {
    this.parts.push(String(code).padStart(3, ' '), String(value));
  }

  s(code, value) {
    this.g(code, cleanText(value));
  }

  n(code, value) {
    this.g(code, fmt(value));
  }

  i(code, value) {
    this.g(code, String(int(value)));
  }

  p(code, point, with3d = true) {
    const q = pt(point);
    this.n(code, q.x);
    this.n(code + 10, q.y);
    if (with3d) this.n(code + 20, q.z);
  }

  text() {
    return this.parts.join('\n') + '\n';
  }
}

// Everything the raw decoder knows that the library's database object loses; gathered while
// the decoded drawing is still in memory (see collectRawDetails).
function emptyRaw() {
  return {
    polylineVertices: new Map(), // polyline handle -> vertices
    entityFix: new Map(), // handle -> { layer, colorIndex, blockHandle }
    layerState: [], // in LAYER table order: { name, frozen, off, locked }
    layerOffset: 0, // leading LAYER entries that are not part of the drawing's table
  };
}

// Converts the library's database object into DXF text. `raw` carries details the database
// object lacks; `versionHdr` is the drawing's own version ("AC1015").
export function writeDxf(db, raw = emptyRaw(), versionHdr = 'AC1015') {
  const ver = versionNumber(versionHdr);
  const hasLineweights = ver >= 1015;
  const out = new DxfOut();
  const skipped = new Map();
  const skip = (type, n = 1) => skipped.set(type, (skipped.get(type) || 0) + n);
  const counts = { entities: 0, blocks: 0 };

  // ----- handles: entity handles are kept when valid and unique, everything else is new.
  const used = new Set();
  let maxHandle = 0n;
  const visit = (e) => {
    const h = parseHandle(e?.handle);
    if (h !== null && h > maxHandle) maxHandle = h;
  };
  for (const br of db.tables?.BLOCK_RECORD?.entries || []) {
    for (const e of br.entities || []) {
      visit(e);
      for (const a of e.attribs || []) visit(a);
    }
  }
  let next = maxHandle + 1n;
  const newHandle = () => (next++).toString(16).toUpperCase();
  const entityHandle = (e) => {
    const h = parseHandle(e?.handle);
    if (h !== null && h > 0n && !used.has(h)) {
      used.add(h);
      return h.toString(16).toUpperCase();
    }
    const n = newHandle();
    used.add(BigInt('0x' + n));
    return n;
  };

  // ----- layers
  const layers = [];
  const layerByKey = new Map();
  const layerEntries = db.tables?.LAYER?.entries || [];
  layerEntries.forEach((l, index) => {
    const name = cleanText(l.name);
    if (!name || layerByKey.has(name.toUpperCase())) return;
    if (index < (raw.layerOffset || 0)) return;
    const state = raw.layerState[index] && raw.layerState[index].name === l.name ? raw.layerState[index] : null;
    let color = int(l.colorIndex, 7);
    if (color < 0) color = -color;
    if (color < 1 || color > 255) color = 7;
    const off = state ? state.off : Boolean(l.off) || int(l.colorIndex) < 0;
    const layer = {
      name,
      color: off ? -color : color,
      trueColor: l.color !== undefined && l.color !== 0xffffff && l.colorIndex === 256 ? int(l.color) : null,
      lineType: cleanText(l.lineType) || 'Continuous',
      lineweight: hasLineweights ? lineweightCode(l.lineweight) : -3,
      frozen: state ? state.frozen : Boolean(l.frozen),
      locked: state ? state.locked : false,
    };
    layers.push(layer);
    layerByKey.set(name.toUpperCase(), layer);
  });
  const useLayer = (name) => {
    const n = cleanText(name) || '0';
    if (!layerByKey.has(n.toUpperCase())) {
      const layer = { name: n, color: 7, trueColor: null, lineType: 'Continuous', lineweight: -3,
        frozen: false, locked: false };
      layers.push(layer);
      layerByKey.set(n.toUpperCase(), layer);
    }
    return layerByKey.get(n.toUpperCase()).name;
  };
  useLayer('0');

  // ----- line types
  const ltypes = [];
  const ltypeByKey = new Map();
  const addLtype = (lt) => {
    const name = cleanText(lt.name);
    if (!name || ltypeByKey.has(name.toUpperCase())) return;
    const entry = { name, description: cleanText(lt.description), pattern: lt.pattern || [],
      total: num(lt.totalPatternLength) };
    ltypes.push(entry);
    ltypeByKey.set(name.toUpperCase(), entry);
  };
  for (const name of ['ByBlock', 'ByLayer', 'Continuous']) addLtype({ name, pattern: [] });
  for (const lt of db.tables?.LTYPE?.entries || []) addLtype(lt);
  const useLtype = (name) => {
    const n = cleanText(name);
    if (!n) return 'ByLayer';
    if (!ltypeByKey.has(n.toUpperCase())) addLtype({ name: n, pattern: [] });
    return ltypeByKey.get(n.toUpperCase()).name;
  };
  for (const l of layers) l.lineType = useLtype(l.lineType);

  // ----- text styles
  const styles = [];
  const styleByKey = new Map();
  const addStyle = (st) => {
    const name = cleanText(st.name);
    if (!name || styleByKey.has(name.toUpperCase())) return;
    const entry = { name, flags: int(st.standardFlag) & ~(64 | 16 | 32), height: num(st.fixedTextHeight),
      width: num(st.widthFactor, 1) || 1, oblique: num(st.obliqueAngle), gen: int(st.textGenerationFlag),
      last: num(st.lastHeight, 2.5) || 2.5, font: cleanText(st.font), bigFont: cleanText(st.bigFont) };
    styles.push(entry);
    styleByKey.set(name.toUpperCase(), entry);
  };
  for (const st of db.tables?.STYLE?.entries || []) addStyle(st);
  addStyle({ name: 'Standard', font: 'txt', widthFactor: 1 });
  const useStyle = (name) => {
    const n = cleanText(name);
    if (!n) return styles[0].name;
    if (!styleByKey.has(n.toUpperCase())) addStyle({ name: n, font: 'txt', widthFactor: 1 });
    return styleByKey.get(n.toUpperCase()).name;
  };

  // ----- dimension styles (names only: dimension pictures come from their blocks)
  const dimStyles = [];
  const dimStyleKeys = new Set();
  const useDimStyle = (name) => {
    const n = cleanText(name) || 'Standard';
    if (!dimStyleKeys.has(n.toUpperCase())) {
      dimStyleKeys.add(n.toUpperCase());
      dimStyles.push(n);
    }
    return dimStyles.find((d) => d.toUpperCase() === n.toUpperCase());
  };
  useDimStyle('Standard');
  for (const ds of db.tables?.DIMSTYLE?.entries || []) useDimStyle(ds.name);

  // ----- blocks: names are made unique and non-empty; model space goes to ENTITIES, every
  // paper space layout stays a block so a model import never mixes the two.
  const blockNames = new Map(); // block record handle -> written name
  const takenBlockNames = new Set();
  const blocks = [];
  let modelSpace = null;
  let anonCounter = 0;
  const uniqueBlockName = (name) => {
    const n = cleanText(name);
    // A bare anonymous name ("*D", as old drawings store them) always gets a number.
    const anon = /^\*[A-Z]$/i.test(n);
    if (!anon && !takenBlockNames.has(n.toUpperCase())) return n;
    let candidate;
    do {
      anonCounter++;
      candidate = anon ? `${n}${anonCounter}` : `${n}_${anonCounter}`;
    } while (takenBlockNames.has(candidate.toUpperCase()));
    return candidate;
  };
  for (const br of db.tables?.BLOCK_RECORD?.entries || []) {
    const name = cleanText(br.name);
    if (/^\*model_space$/i.test(name)) {
      if (!modelSpace) modelSpace = br;
      blockNames.set(br.handle, '*Model_Space');
      continue;
    }
    if (!name) continue;
    // Layouts other than the current one are left out: a model import never reads them, and
    // their blocks are not valid DXF without layout objects. Their entities are reported.
    if (/^\*paper_space./i.test(name)) {
      if ((br.entities || []).length) skip('PAPER_SPACE', br.entities.length);
      continue;
    }
    let written = /^\*paper_space$/i.test(name) ? '*Paper_Space' : uniqueBlockName(name);
    if (takenBlockNames.has(written.toUpperCase())) written = uniqueBlockName(written);
    takenBlockNames.add(written.toUpperCase());
    blockNames.set(br.handle, written);
    blocks.push({ record: br, name: written });
  }
  takenBlockNames.add('*MODEL_SPACE');
  if (!takenBlockNames.has('*PAPER_SPACE')) {
    takenBlockNames.add('*PAPER_SPACE');
    blocks.unshift({ record: { entities: [], flags: 0, basePoint: {} }, name: '*Paper_Space' });
  }
  // Block names referenced by name (INSERT, DIMENSION) follow the renaming of the first block
  // that carried the name.
  const nameMap = new Map();
  for (const b of blocks) {
    const original = cleanText(b.record.name);
    if (original && !nameMap.has(original.toUpperCase())) nameMap.set(original.toUpperCase(), b.name);
  }
  const blockRef = (name) => {
    const n = cleanText(name);
    if (!n) return null;
    return nameMap.get(n.toUpperCase()) || (takenBlockNames.has(n.toUpperCase()) ? n : null);
  };

  // Old drawings name the block by its record; newer ones by name.
  const blockOf = (e) => {
    const fix = raw.entityFix.get(e.handle);
    if (fix && fix.blockHandle) return blockNames.get(fix.blockHandle) || null;
    return blockRef(e.name);
  };

  const recordHandles = new Map();
  recordHandles.set('*Model_Space', newHandle());
  for (const b of blocks) recordHandles.set(b.name, newHandle());

  // ----- entity writers
  const common = (e, type, owner, handle) => {
    const fix = raw.entityFix.get(e.handle) || {};
    out.g(0, type);
    out.g(5, handle);
    out.g(330, owner);
    out.g(100, 'AcDbEntity');
    out.s(8, useLayer(fix.layer ?? e.layer));
    out.s(6, useLtype(e.lineType));
    let color = int(fix.colorIndex ?? e.colorIndex, 256);
    if (color < 0 || color > 256) color = 256;
    out.i(62, color);
    out.i(370, hasLineweights ? lineweightCode(e.lineweight) : -1);
    if (e.color !== undefined && e.color !== null) out.i(420, int(e.color) & 0xffffff);
    if (e.isVisible === false) out.i(60, 1);
  };
  const extrusion = (e) => {
    const ex = extrusionOf(e.extrusionDirection ?? e.normal);
    if (ex) out.p(210, ex);
  };

  const textBody = (t) => {
    // The text body shared by TEXT, ATTRIB and ATTDEF; the second alignment point matters
    // only for justified text.
    out.n(39, t.thickness);
    out.p(10, { x: t.startPoint?.x, y: t.startPoint?.y, z: 0 });
    out.n(40, t.textHeight);
    out.s(1, t.text);
    out.n(50, num(t.rotation) * DEG);
    out.n(41, num(t.xScale) > 0 ? t.xScale : 1);
    out.n(51, num(t.obliqueAngle) * DEG);
    out.s(7, useStyle(t.styleName));
    out.i(71, t.generationFlag);
    out.i(72, t.halign);
    if (int(t.halign) !== 0 || int(t.valign) !== 0) {
      out.p(11, { x: t.endPoint?.x, y: t.endPoint?.y, z: 0 });
    }
    extrusion(t);
  };

  const writers = {
    LINE(e) {
      out.g(100, 'AcDbLine');
      out.n(39, e.thickness);
      out.p(10, e.startPoint);
      out.p(11, e.endPoint);
      extrusion(e);
    },
    CIRCLE(e) {
      out.g(100, 'AcDbCircle');
      out.n(39, e.thickness);
      out.p(10, e.center);
      out.n(40, e.radius);
      extrusion(e);
    },
    ARC(e) {
      out.g(100, 'AcDbCircle');
      out.n(39, e.thickness);
      out.p(10, e.center);
      out.n(40, e.radius);
      extrusion(e);
      out.g(100, 'AcDbArc');
      out.n(50, num(e.startAngle) * DEG);
      out.n(51, num(e.endAngle) * DEG);
    },
    ELLIPSE(e) {
      out.g(100, 'AcDbEllipse');
      out.p(10, e.center);
      out.p(11, e.majorAxisEndPoint);
      extrusion(e);
      out.n(40, e.axisRatio);
      out.n(41, e.startAngle);
      out.n(42, e.endAngle === undefined ? TAU : e.endAngle);
    },
    POINT(e) {
      out.g(100, 'AcDbPoint');
      out.p(10, e.position);
      out.n(39, e.thickness);
      extrusion(e);
      out.n(50, num(e.angle) * DEG);
    },
    LWPOLYLINE(e) {
      // The DWG flag word of this entity is not the DXF one: 512 marks a closed outline,
      // 128 continuous line type generation.
      const flag = int(e.flag);
      const widths = (e.vertices || []).some((v) => v.startWidth !== undefined || v.endWidth !== undefined);
      writeLwPolyline(e, e.vertices || [], (flag & 512 ? 1 : 0) | (flag & 128),
        widths ? undefined : num(e.constantWidth));
    },
    POLYLINE2D(e) {
      let vertices = raw.polylineVertices.get(e.handle) || e.vertices || [];
      if (raw.polylineVertices.get(e.handle) && (e.vertices || []).length > vertices.length) vertices = e.vertices;
      // Spline frame control points are construction vertices; the curve is made of the
      // fitted ones.
      vertices = vertices.filter((v) => !(int(v.flag) & 16));
      const widths = vertices.map((v) => [num(v.startWidth), num(v.endWidth)]);
      const w0 = widths.length ? widths[0][0] : 0;
      const constant = widths.every(([a, b]) => a === w0 && b === w0);
      writeLwPolyline({ ...e, elevation: e.elevation ?? vertices[0]?.z }, vertices,
        int(e.flag) & (1 | 128), constant ? w0 : undefined);
    },
    TEXT(e) {
      out.g(100, 'AcDbText');
      textBody(e);
      out.g(100, 'AcDbText');
      out.i(73, e.valign);
    },
    MTEXT(e) {
      out.g(100, 'AcDbMText');
      out.p(10, e.insertionPoint);
      out.n(40, e.textHeight);
      out.n(41, e.rectWidth);
      const attach = int(e.attachmentPoint, 1);
      out.i(71, attach >= 1 && attach <= 9 ? attach : 1);
      const dir = int(e.drawingDirection, 1);
      out.i(72, [1, 3, 5].includes(dir) ? dir : 1);
      const chunks = splitChunks(cleanMText(e.text));
      for (let i = 0; i < chunks.length - 1; i++) out.g(3, chunks[i]);
      out.g(1, chunks[chunks.length - 1]);
      out.s(7, useStyle(e.styleName));
      extrusion(e);
      if (!isZeroVec(e.direction)) out.p(11, e.direction);
      else out.n(50, num(e.rotation) * DEG);
      const spacingStyle = int(e.lineSpacingStyle, 1);
      out.i(73, spacingStyle === 2 ? 2 : 1);
      out.n(44, num(e.lineSpacing, 1) || 1);
    },
    INSERT(e, ctx) {
      const name = blockOf(e);
      if (!name) throw new InputError('insert without block');
      const attribs = (e.attribs || []).filter((a) => a && a.text);
      out.g(100, 'AcDbBlockReference');
      if (attribs.length) out.i(66, 1);
      out.s(2, name);
      out.p(10, e.insertionPoint);
      out.n(41, num(e.xScale, 1));
      out.n(42, num(e.yScale, 1));
      out.n(43, num(e.zScale, 1));
      out.n(50, num(e.rotation) * DEG);
      if (int(e.columnCount) > 1 || int(e.rowCount) > 1) {
        out.i(70, Math.max(1, int(e.columnCount)));
        out.i(71, Math.max(1, int(e.rowCount)));
        out.n(44, e.columnSpacing);
        out.n(45, e.rowSpacing);
      }
      extrusion(e);
      if (!attribs.length) return;
      for (const a of attribs) {
        common(a, 'ATTRIB', ctx.handle, entityHandle(a));
        out.g(100, 'AcDbText');
        textBody(a.text);
        out.g(100, 'AcDbAttribute');
        out.s(2, a.tag);
        out.i(70, a.flags);
        out.i(74, a.text.valign);
      }
      out.g(0, 'SEQEND');
      out.g(5, newHandle());
      out.g(330, ctx.handle);
      out.g(100, 'AcDbEntity');
      out.s(8, useLayer(raw.entityFix.get(e.handle)?.layer ?? e.layer));
    },
    // A table's picture is an anonymous block in table-local coordinates; a plain block
    // reference shows it as drawn.
    ACAD_TABLE(e) {
      const name = blockNames.get(e.blockRecordHandle);
      if (!name) throw new InputError('table without block');
      const dir = e.directionVector || {};
      out.g(100, 'AcDbBlockReference');
      out.s(2, name);
      out.p(10, e.startPoint);
      out.n(50, isZeroVec(dir) ? 0 : Math.atan2(num(dir.y), num(dir.x)) * DEG);
      extrusion(e);
    },
    ATTDEF(e) {
      const t = e.text || {};
      out.g(100, 'AcDbText');
      textBody(t);
      out.g(100, 'AcDbAttributeDefinition');
      out.s(3, e.prompt);
      out.s(2, e.tag);
      out.i(70, e.flags);
      out.i(74, t.valign);
    },
    SOLID(e) {
      out.g(100, 'AcDbTrace');
      out.p(10, e.corner1);
      out.p(11, e.corner2);
      out.p(12, e.corner3);
      out.p(13, e.corner4 || e.corner3);
      out.n(39, e.thickness);
      extrusion(e);
    },
    HATCH(e) {
      const paths = [];
      for (const bp of e.boundaryPaths || []) {
        let vertices;
        if (Array.isArray(bp.vertices)) vertices = bp.vertices.map((v) => ({ x: num(v.x), y: num(v.y), bulge: num(v.bulge) }));
        else vertices = edgesToPolyline(bp.edges);
        if (vertices.length >= 2) paths.push({ flag: (int(bp.boundaryPathTypeFlag) & ~(4 | 8)) | 2, vertices });
      }
      if (!paths.length) throw new InputError('hatch without boundary');
      const solid = int(e.solidFill) === 1;
      const pattern = solid ? 'SOLID' : cleanText(e.patternName).split(',')[0] || 'ANSI31';
      out.g(100, 'AcDbHatch');
      out.p(10, { x: 0, y: 0, z: 0 });
      const ex = extrusionOf(e.extrusionDirection) || { x: 0, y: 0, z: 1 };
      out.p(210, ex);
      out.s(2, pattern);
      out.i(70, solid ? 1 : 0);
      out.i(71, 0);
      out.i(91, paths.length);
      for (const path of paths) {
        const hasBulge = path.vertices.some((v) => v.bulge !== 0);
        out.i(92, path.flag);
        out.i(72, hasBulge ? 1 : 0);
        out.i(73, 1);
        out.i(93, path.vertices.length);
        for (const v of path.vertices) {
          out.n(10, v.x);
          out.n(20, v.y);
          if (hasBulge) out.n(42, v.bulge);
        }
        out.i(97, 0);
      }
      out.i(75, e.hatchStyle);
      out.i(76, solid ? 1 : int(e.patternType, 1));
      if (!solid) {
        out.n(52, num(e.patternAngle) * DEG);
        out.n(41, num(e.patternScale, 1) || 1);
        out.i(77, 0);
        const lines = e.definitionLines || [];
        out.i(78, lines.length);
        for (const l of lines) {
          out.n(53, num(l.angle) * DEG);
          out.n(43, l.base?.x);
          out.n(44, l.base?.y);
          out.n(45, l.offset?.x);
          out.n(46, l.offset?.y);
          const dashes = l.dashLengths || [];
          out.i(79, dashes.length);
          for (const d of dashes) out.n(49, d);
        }
      }
      const seeds = e.seedPoints || [];
      out.i(98, seeds.length);
      for (const s of seeds) {
        out.n(10, s.x);
        out.n(20, s.y);
      }
    },
    SPLINE(e) {
      const ctrl = e.controlPoints || [];
      const fit = e.fitPoints || [];
      const knots = e.knots || [];
      if (!ctrl.length && fit.length < 2) throw new InputError('spline without points');
      out.g(100, 'AcDbSpline');
      const normal = extrusionOf(e.normal);
      if (normal) out.p(210, normal);
      const weights = e.weights || [];
      const rational = weights.length === ctrl.length && weights.some((w) => num(w, 1) !== 1);
      out.i(70, (int(e.flag) & ~4) | (rational ? 4 : 0));
      out.i(71, int(e.degree, 3));
      out.i(72, knots.length);
      out.i(73, ctrl.length);
      out.i(74, fit.length);
      out.n(42, num(e.knotTolerance, 1e-10));
      out.n(43, num(e.controlTolerance, 1e-10));
      out.n(44, num(e.fitTolerance, 1e-10));
      if (fit.length && !isZeroVec(e.startTangent)) out.p(12, e.startTangent);
      if (fit.length && !isZeroVec(e.endTangent)) out.p(13, e.endTangent);
      for (const k of knots) out.n(40, k);
      if (rational) for (const w of weights) out.n(41, w);
      for (const c of ctrl) out.p(10, c);
      for (const f of fit) out.p(11, f);
    },
    DIMENSION(e) {
      const name = blockOf(e);
      if (!name) throw new InputError('dimension without block');
      const kind = int(e.dimensionType) & 7;
      out.g(100, 'AcDbDimension');
      out.s(2, name);
      out.p(10, e.definitionPoint);
      out.p(11, { x: e.textPoint?.x, y: e.textPoint?.y, z: 0 });
      out.i(70, e.dimensionType);
      const attach = int(e.attachmentPoint, 5);
      out.i(71, attach >= 1 && attach <= 9 ? attach : 5);
      out.i(72, int(e.textLineSpacingStyle, 1) === 2 ? 2 : 1);
      out.n(41, num(e.textLineSpacingFactor, 1) || 1);
      if (e.measurement !== undefined) out.n(42, e.measurement);
      out.s(1, e.text);
      if (num(e.textRotation)) out.n(53, num(e.textRotation) * DEG);
      if (num(e.ocsRotation)) out.n(51, num(e.ocsRotation) * DEG);
      extrusion(e);
      out.s(3, useDimStyle(e.styleName));
      switch (e.subclassMarker) {
        case 'AcDbAlignedDimension':
        case 'AcDbRotatedDimension':
          out.g(100, 'AcDbAlignedDimension');
          out.p(13, e.subDefinitionPoint1);
          out.p(14, e.subDefinitionPoint2);
          if (kind === 0) {
            out.n(50, num(e.rotationAngle) * DEG);
            if (num(e.obliqueAngle)) out.n(52, num(e.obliqueAngle) * DEG);
            out.g(100, 'AcDbRotatedDimension');
          }
          break;
        case 'AcDb3PointAngularDimension':
          out.g(100, 'AcDb3PointAngularDimension');
          out.p(13, e.subDefinitionPoint1);
          out.p(14, e.subDefinitionPoint2);
          out.p(15, e.centerPoint);
          break;
        case 'AcDb2LineAngularDimension':
          out.g(100, 'AcDb2LineAngularDimension');
          out.p(13, e.subDefinitionPoint1);
          out.p(14, e.subDefinitionPoint2);
          out.p(15, e.centerPoint);
          out.p(16, e.arcPoint);
          break;
        case 'AcDbDiametricDimension':
        case 'AcDbRadialDimension':
          out.g(100, e.subclassMarker);
          out.p(15, e.centerPoint);
          out.n(40, e.leaderLength);
          break;
        case 'AcDbOrdinateDimension':
          out.g(100, 'AcDbOrdinateDimension');
          out.p(13, e.subDefinitionPoint1);
          out.p(14, e.subDefinitionPoint2);
          break;
        default:
          break;
      }
    },
    IMAGE(e) {
      const def = imageDefs.get(String(e.imageDefHandle));
      if (!def) throw new InputError('image without definition');
      out.g(100, 'AcDbRasterImage');
      out.i(90, 0);
      out.p(10, e.position);
      out.p(11, e.uPixel);
      out.p(12, e.vPixel);
      out.n(13, e.imageSize?.x);
      out.n(23, e.imageSize?.y);
      out.g(340, def.handle);
      out.i(70, int(e.flags, 1) & ~4);
      out.i(280, 0);
      out.i(281, int(e.brightness, 50));
      out.i(282, int(e.contrast, 50));
      out.i(283, int(e.fade, 0));
    },
  };

  const writeLwPolyline = (e, vertices, flags, constantWidth) => {
    if (vertices.length < 2) throw new InputError('polyline with fewer than two vertices');
    out.g(100, 'AcDbPolyline');
    out.i(90, vertices.length);
    out.i(70, flags);
    const perVertexWidth = constantWidth === undefined || constantWidth === null;
    if (!perVertexWidth) out.n(43, constantWidth);
    if (num(e.elevation)) out.n(38, e.elevation);
    if (num(e.thickness)) out.n(39, e.thickness);
    for (const v of vertices) {
      out.n(10, v.x);
      out.n(20, v.y);
      if (perVertexWidth) {
        out.n(40, v.startWidth);
        out.n(41, v.endWidth);
      }
      out.n(42, v.bulge);
    }
    extrusion(e);
  };

  // IMAGE entities refer to IMAGEDEF objects, written to OBJECTS with new handles.
  const imageDefs = new Map();
  const imageDefList = db.objects?.IMAGEDEF || [];
  for (const d of imageDefList) {
    if (!d || !d.handle || !d.fileName) continue;
    imageDefs.set(String(d.handle), { handle: newHandle(), fileName: cleanText(d.fileName),
      size: d.size || { x: 1, y: 1 }, pixel: d.sizeOfOnePixel || { x: 1, y: 1 } });
  }

  const writeEntity = (e, ownerHandle) => {
    const type = e?.type;
    if (type === 'ATTRIB') return; // written with its INSERT
    const writer = Object.hasOwn(writers, type) ? writers[type] : null;
    if (!writer) {
      skip(type === 'POLYLINE3D' ? 'POLYLINE3D' : String(type || 'UNKNOWN'));
      return;
    }
    const dxfType = { POLYLINE2D: 'LWPOLYLINE', ACAD_TABLE: 'INSERT' }[type] || type;
    const mark = out.parts.length;
    const savedNext = next;
    try {
      const handle = entityHandle(e);
      common(e, dxfType, ownerHandle, handle);
      writer(e, { handle });
      counts.entities++;
    } catch (err) {
      // A malformed entity is dropped whole, never written halfway.
      out.parts.length = mark;
      next = savedNext;
      if (!(err instanceof InputError) && !(err instanceof TypeError) && !(err instanceof RangeError)) throw err;
      skip(type);
    }
  };

  // ----- HEADER
  const header = db.header || {};
  out.g(0, 'SECTION');
  out.g(2, 'HEADER');
  out.g(9, '$ACADVER');
  out.g(1, 'AC1021');
  out.g(9, '$DWGCODEPAGE');
  out.g(3, 'ANSI_1252');
  const insunits = int(header.INSUNITS, -1);
  if (insunits >= 0 && insunits <= 24) {
    out.g(9, '$INSUNITS');
    out.i(70, insunits);
  }
  if (header.MEASUREMENT === 0 || header.MEASUREMENT === 1) {
    out.g(9, '$MEASUREMENT');
    out.i(70, header.MEASUREMENT);
  }
  if (num(header.LTSCALE) > 0) {
    out.g(9, '$LTSCALE');
    out.n(40, header.LTSCALE);
  }
  const extMin = header.EXTMIN;
  const extMax = header.EXTMAX;
  if (extMin && extMax && num(extMin.x, Infinity) <= num(extMax.x, -Infinity) && num(extMin.y, Infinity) <= num(extMax.y, -Infinity)) {
    out.g(9, '$EXTMIN');
    out.p(10, extMin);
    out.g(9, '$EXTMAX');
    out.p(10, extMax);
  }
  const handseedAt = out.parts.length;
  out.g(9, '$HANDSEED');
  out.g(5, '0'); // patched once every handle is known
  out.g(0, 'ENDSEC');

  // ----- CLASSES (none needed for these entities)
  out.g(0, 'SECTION');
  out.g(2, 'CLASSES');
  out.g(0, 'ENDSEC');

  // ENTITIES and BLOCKS are generated before TABLES, since entities can add layers, line
  // types and styles to the tables; the sections are then put in DXF order.
  const headerParts = out.parts;

  out.parts = [];
  for (const b of [{ name: '*Model_Space', record: { flags: 0, basePoint: {}, entities: [] } }, ...blocks]) {
    const recordHandle = recordHandles.get(b.name);
    out.g(0, 'BLOCK');
    out.g(5, newHandle());
    out.g(330, recordHandle);
    out.g(100, 'AcDbEntity');
    out.g(8, '0');
    out.g(100, 'AcDbBlockBegin');
    out.s(2, b.name);
    const flags = int(b.record.flags) & (1 | 2 | 4 | 8 | 16 | 32);
    out.i(70, /^\*/.test(b.name) && !/^\*(paper|model)_space/i.test(b.name) ? flags | 1 : flags & ~1);
    out.p(10, b.record.basePoint || {});
    out.s(3, b.name);
    out.g(1, '');
    for (const e of b.record.entities || []) writeEntity(e, recordHandle);
    out.g(0, 'ENDBLK');
    out.g(5, newHandle());
    out.g(330, recordHandle);
    out.g(100, 'AcDbEntity');
    out.g(8, '0');
    out.g(100, 'AcDbBlockEnd');
    counts.blocks++;
  }
  const blockEntityCount = counts.entities;
  const blockParts = out.parts;

  out.parts = [];
  const msHandle = recordHandles.get('*Model_Space');
  const modelEntities = modelSpace ? modelSpace.entities || [] : (db.entities || []);
  for (const e of modelEntities) writeEntity(e, msHandle);
  const entityParts = out.parts;
  counts.blockEntities = blockEntityCount;
  counts.entities -= blockEntityCount;

  // ----- TABLES
  out.parts = [];
  const table = (name, entries, writeEntry, subclass) => {
    const tableHandle = newHandle();
    out.g(0, 'TABLE');
    out.g(2, name);
    out.g(5, tableHandle);
    out.g(330, '0');
    out.g(100, 'AcDbSymbolTable');
    out.i(70, entries.length);
    if (name === 'DIMSTYLE') out.g(100, 'AcDbDimStyleTable');
    for (const entry of entries) {
      out.g(0, name);
      out.g(name === 'DIMSTYLE' ? 105 : 5, newHandle());
      out.g(330, tableHandle);
      out.g(100, 'AcDbSymbolTableRecord');
      out.g(100, subclass);
      writeEntry(entry);
    }
    out.g(0, 'ENDTAB');
  };
  out.g(0, 'SECTION');
  out.g(2, 'TABLES');
  table('VPORT', [], () => {}, 'AcDbViewportTableRecord');
  table('LTYPE', ltypes, (lt) => {
    out.s(2, lt.name);
    out.i(70, 0);
    out.s(3, lt.description);
    out.i(72, 65);
    const pattern = (lt.pattern || []).filter((p) => p && Number.isFinite(num(p.elementLength, NaN)));
    out.i(73, pattern.length);
    out.n(40, pattern.length ? lt.total || pattern.reduce((s, p) => s + Math.abs(num(p.elementLength)), 0) : 0);
    for (const p of pattern) {
      out.n(49, p.elementLength);
      out.i(74, 0);
    }
  }, 'AcDbLinetypeTableRecord');
  table('LAYER', layers, (l) => {
    out.s(2, l.name);
    out.i(70, (l.frozen ? 1 : 0) | (l.locked ? 4 : 0));
    out.i(62, l.color);
    if (l.trueColor !== null) out.i(420, l.trueColor & 0xffffff);
    out.s(6, l.lineType);
    out.i(370, l.lineweight);
  }, 'AcDbLayerTableRecord');
  table('STYLE', styles, (st) => {
    out.s(2, st.name);
    out.i(70, st.flags);
    out.n(40, st.height);
    out.n(41, st.width);
    out.n(50, st.oblique * DEG);
    out.i(71, st.gen);
    out.n(42, st.last);
    out.s(3, st.font);
    out.s(4, st.bigFont);
  }, 'AcDbTextStyleTableRecord');
  table('VIEW', [], () => {}, 'AcDbViewTableRecord');
  table('UCS', [], () => {}, 'AcDbUCSTableRecord');
  table('APPID', ['ACAD'], (name) => {
    out.s(2, name);
    out.i(70, 0);
  }, 'AcDbRegAppTableRecord');
  table('DIMSTYLE', dimStyles, (name) => {
    out.s(2, name);
    out.i(70, 0);
  }, 'AcDbDimStyleTableRecord');
  const records = [{ name: '*Model_Space' }, ...blocks.map((b) => ({ name: b.name }))];
  // Block records reuse the handles that their block's entities name as owner.
  const tableHandle = newHandle();
  out.g(0, 'TABLE');
  out.g(2, 'BLOCK_RECORD');
  out.g(5, tableHandle);
  out.g(330, '0');
  out.g(100, 'AcDbSymbolTable');
  out.i(70, records.length);
  for (const r of records) {
    out.g(0, 'BLOCK_RECORD');
    out.g(5, recordHandles.get(r.name));
    out.g(330, tableHandle);
    out.g(100, 'AcDbSymbolTableRecord');
    out.g(100, 'AcDbBlockTableRecord');
    out.s(2, r.name);
  }
  out.g(0, 'ENDTAB');
  out.g(0, 'ENDSEC');
  const tableParts = out.parts;

  // ----- OBJECTS: the root dictionary, plus image definitions when there are images.
  out.parts = [];
  out.g(0, 'SECTION');
  out.g(2, 'OBJECTS');
  const rootHandle = newHandle();
  const imageDictHandle = imageDefs.size ? newHandle() : null;
  out.g(0, 'DICTIONARY');
  out.g(5, rootHandle);
  out.g(330, '0');
  out.g(100, 'AcDbDictionary');
  out.i(281, 1);
  const uniqueDefs = [...imageDefs.values()];
  if (imageDictHandle) {
    out.g(3, 'ACAD_IMAGE_DICT');
    out.g(350, imageDictHandle);
    out.g(0, 'DICTIONARY');
    out.g(5, imageDictHandle);
    out.g(330, rootHandle);
    out.g(100, 'AcDbDictionary');
    out.i(281, 1);
    uniqueDefs.forEach((d, i) => {
      out.g(3, `IMAGE_${i + 1}`);
      out.g(350, d.handle);
    });
    for (const d of uniqueDefs) {
      out.g(0, 'IMAGEDEF');
      out.g(5, d.handle);
      out.g(330, imageDictHandle);
      out.g(100, 'AcDbRasterImageDef');
      out.i(90, 0);
      out.s(1, d.fileName);
      out.n(10, d.size.x);
      out.n(20, d.size.y);
      out.n(11, d.pixel.x);
      out.n(21, d.pixel.y);
      out.i(280, 1);
      out.i(281, 0);
    }
  }
  out.g(0, 'ENDSEC');
  out.g(0, 'EOF');
  const objectParts = out.parts;

  headerParts[handseedAt + 3] = next.toString(16).toUpperCase();
  out.parts = [
    ...headerParts, ...tableParts,
    ' 0', 'SECTION', ' 2', 'BLOCKS', ...blockParts, ' 0', 'ENDSEC',
    ' 0', 'SECTION', ' 2', 'ENTITIES', ...entityParts, ' 0', 'ENDSEC',
    ...objectParts,
  ];
  return { text: out.text(), skipped, counts };
}

function parseHandle(h) {
  if (typeof h !== 'string' || !/^[0-9A-Fa-f]{1,16}$/.test(h)) return null;
  return BigInt('0x' + h);
}

// ---------------------------------------------------------------------------------------
// Reading the DWG

const CRITICAL_ERROR = 128; // LibreDWG: errors from this bit up leave the drawing unusable
// LibreDWG's errors below that which mean that the file itself is damaged, so objects may be
// missing: a wrong checksum, an invalid object type, handle or extended data. (Values out of
// bounds and unhandled classes occur in sound files of the corpus too.)
const DAMAGE_ERRORS = 1 | 8 | 16 | 32;

// Reads a field of an object reference that the library's JavaScript API does not expose: the
// table index that 2.x-R12 drawings use in place of handles (their layers, blocks). It sits
// right after the reference's handle fields; the handle size byte is checked first so a
// different memory layout yields nothing rather than garbage.
function r11Index(lib, refPtr) {
  if (!refPtr) return null;
  const heap = lib.HEAPU8;
  if (!heap || refPtr + 48 > heap.length) return null;
  if (heap[refPtr + 9] !== 2) return null;
  return heap[refPtr + 40] | (heap[refPtr + 41] << 8);
}

function handleHex(value) {
  try {
    return BigInt(value).toString(16).toUpperCase();
  } catch {
    return null;
  }
}

// Gathers what the database object of the library leaves out or gets wrong: the vertices of
// old-style polylines (the library returns only the first one for 2000-format files), the
// real frozen/off/locked state of layers, and for 2.x-R12 drawings each entity's layer,
// colour and referenced block.
function collectRawDetails(lib, data, versionHdr) {
  const raw = emptyRaw();
  const old = versionNumber(versionHdr) < 1012;
  const count = lib.dwg_get_num_objects(data);
  const layerNames = [];
  const blockHandles = [];
  let openPolyline = null;
  const SUPERTYPE_ENTITY = 0;
  for (let i = 0; i < count; i++) {
    const obj = lib.dwg_get_object(data, i);
    if (!obj) continue;
    const type = lib.dwg_object_get_dxfname(obj);
    if (type === 'LAYER') {
      const tio = lib.dwg_object_to_object_tio(obj);
      const value = (f) => lib.dwg_dynapi_entity_value(tio, f);
      const name = value('name').data;
      const frozen = value('frozen');
      const off = value('off');
      const locked = value('locked');
      raw.layerState.push({ name, frozen: Boolean(frozen.success && frozen.data),
        off: Boolean(off.success && off.data), locked: Boolean(locked.success && locked.data) });
      layerNames.push(name);
      continue;
    }
    if (type === 'BLOCK_HEADER') {
      blockHandles.push(handleHex(lib.dwg_object_get_handle_object(obj)?.value));
      continue;
    }
    if (lib.dwg_object_get_supertype(obj) !== SUPERTYPE_ENTITY) continue;
    const tio = lib.dwg_object_to_entity_tio(obj);
    if (!tio) continue;
    const handle = handleHex(lib.dwg_object_get_handle_object(obj)?.value);
    if (type === 'POLYLINE_2D') {
      openPolyline = { handle, vertices: [] };
      raw.polylineVertices.set(handle, openPolyline.vertices);
    } else if (type === 'VERTEX_2D') {
      const owner = lib.dwg_object_entity_get_ownerhandle_object(lib.dwg_object_to_entity(obj));
      const ownerHex = owner ? handleHex(owner.absolute_ref) : null;
      const list = ownerHex && ownerHex !== '0' ? raw.polylineVertices.get(ownerHex) : openPolyline?.vertices;
      if (list) {
        const v = (f) => lib.dwg_dynapi_entity_value(tio, f).data;
        const p = v('point') || {};
        list.push({ x: num(p.x), y: num(p.y), z: num(p.z), bulge: num(v('bulge')), flag: int(v('flag')),
          startWidth: num(v('start_width')), endWidth: num(v('end_width')) });
      }
    } else if (type === 'SEQEND') {
      openPolyline = null;
    }
    if (old && handle) {
      const fix = {};
      const flag = lib.dwg_dynapi_common_value(tio, 'flag_r11');
      if (flag.success) {
        const color = lib.dwg_dynapi_common_value(tio, 'color_r11').data;
        fix.colorIndex = flag.data & 1 ? int(color) : 256;
      }
      const layerRef = lib.dwg_dynapi_common_value(tio, 'layer');
      if (layerRef.success) fix.layerIndex = r11Index(lib, layerRef.data);
      const blockField = type === 'INSERT' ? 'block_header' : type.startsWith('DIMENSION') ? 'block' : null;
      if (blockField) {
        const ref = lib.dwg_dynapi_entity_value(tio, blockField);
        if (ref.success) fix.blockIndex = r11Index(lib, ref.data);
      }
      raw.entityFix.set(handle, fix);
    }
  }
  if (old) {
    // The decoder puts a default layer "0" in front of the drawing's own layer table, and a
    // model space record in front of its block table; the indices count from after them.
    const layerOffset = layerNames.length > 1 && layerNames.indexOf(layerNames[0], 1) > 0 ? 1 : 0;
    const blockOffset = 1;
    for (const fix of raw.entityFix.values()) {
      if (fix.layerIndex !== undefined && fix.layerIndex !== null) {
        fix.layer = layerNames[fix.layerIndex + layerOffset];
      }
      if (fix.blockIndex !== undefined && fix.blockIndex !== null) {
        fix.blockHandle = blockHandles[fix.blockIndex + blockOffset];
      }
      delete fix.layerIndex;
      delete fix.blockIndex;
    }
    raw.layerOffset = layerOffset;
  }
  return raw;
}

// The decoder's own messages are noise for the caller; DWG2DXF_DEBUG=1 shows them.
const debug = Boolean(process.env.DWG2DXF_DEBUG);

async function loadLibrary() {
  const require = createRequire(import.meta.url);
  const entry = require.resolve('@mlightcad/libredwg-web');
  const wasmDir = path.join(path.dirname(entry), '..', 'wasm');
  const { LibreDwg, createModule } = await import('@mlightcad/libredwg-web');
  const keep = (line) => {
    if (debug) process.stderr.write(`libredwg: ${line}\n`);
  };
  const wasm = await createModule({
    locateFile: (file) => path.join(wasmDir, file),
    print: keep,
    printErr: keep,
  });
  return LibreDwg.createByWasmInstance(wasm);
}

// Checks the version string every DWG file starts with.
export function dwgVersionOf(bytes) {
  if (bytes.length < 32) return null;
  const head = Buffer.from(bytes.subarray(0, 6)).toString('latin1');
  return /^AC[0-9.]{4}$/.test(head) ? head : null;
}

async function convertFile(inPath, tmpPath, report) {
  report({ phase: 'read' });
  let bytes;
  try {
    bytes = fs.readFileSync(inPath);
  } catch (err) {
    throw new InputError(`cannot read input: ${err.code || err.message}`);
  }
  const signature = dwgVersionOf(bytes);
  if (!signature) throw new InputError('not a DWG file');

  const lib = await loadLibrary();
  const fsName = 'input.dwg';
  let data;
  let db;
  let raw;
  let versionHdr;
  let damage = 0;
  try {
    lib.FS.writeFile(fsName, bytes);
    const result = lib.dwg_read_file(fsName);
    lib.FS.unlink(fsName);
    if (!result || !result.data) throw new InputError('the DWG reader could not decode the file');
    if (result.error >= CRITICAL_ERROR) {
      throw new InputError(`the DWG reader could not decode the file (error ${result.error})`);
    }
    data = result.data;
    // A file cut short or overwritten often still decodes "successfully" into nothing.
    if (lib.dwg_get_num_objects(data) === 0) {
      throw new InputError('no object could be read (the file is truncated or damaged)');
    }
    damage = result.error & DAMAGE_ERRORS;
    versionHdr = lib.dwg_get_version_type(data)?.hdr || signature;
    raw = collectRawDetails(lib, data, versionHdr);
    db = lib.convert(data);
  } catch (err) {
    if (err instanceof InputError) throw err;
    throw new InputError(`the DWG reader failed on this file (${err && err.message ? err.message : err})`);
  }
  try {
    lib.dwg_free(data);
  } catch {
    // The process ends right after; memory is returned either way.
  }

  report({ phase: 'write' });
  const { text, skipped, counts } = writeDxf(db, raw, versionHdr);
  fs.writeFileSync(tmpPath, text, 'utf8');
  return { skipped: [...skipped], counts, version: versionHdr, damage };
}

// ---------------------------------------------------------------------------------------
// Command line and worker

function fail(code, message) {
  process.stderr.write(`dwg2dxf: ${message}\n`);
  process.exitCode = code;
}

function removeQuietly(file) {
  try {
    fs.unlinkSync(file);
  } catch {
    // already gone
  }
}

async function main(args) {
  if (args.length !== 2 || args.some((a) => !a)) {
    fail(2, 'usage: node dwg2dxf.mjs IN.dwg OUT.dxf');
    return;
  }
  const [inPath, outPath] = args;
  let stat;
  try {
    stat = fs.statSync(inPath);
  } catch (err) {
    fail(2, `cannot read input: ${err.code || err.message}`);
    return;
  }
  if (!stat.isFile()) {
    fail(2, 'input is not a file');
    return;
  }
  const outDir = path.dirname(path.resolve(outPath));
  if (!fs.existsSync(outDir)) {
    fail(2, 'output folder does not exist');
    return;
  }
  const tmpPath = path.join(outDir, `.${path.basename(outPath)}.${process.pid}.tmp`);
  const limit = Number(process.env.DWG2DXF_TIME_LIMIT_MS) > 0
    ? Number(process.env.DWG2DXF_TIME_LIMIT_MS) : DEFAULT_TIME_LIMIT_MS;

  let result = null;
  if (process.env.DWG2DXF_IN_PROCESS === '1') {
    // The caller stops this process when its time is up, so the reader runs here: a worker
    // thread costs close to a gigabyte of address space, which a limited caller may not have.
    result = await runReader(inPath, tmpPath, () => {});
  } else {
    const worker = new Worker(fileURLToPath(import.meta.url), {
      workerData: { dwg2dxf: true, inPath, tmpPath },
      stdout: true,
      stderr: !debug,
    });
    worker.stdout.resume();
    if (!debug) worker.stderr.resume();
    let phase = 'start';
    let workerError = null;
    let timedOut = false;
    const timer = setTimeout(() => {
      timedOut = true;
      worker.terminate();
    }, limit);
    worker.on('message', (m) => {
      if (m.phase) phase = m.phase;
      if (m.done) result = m;
    });
    worker.on('error', (err) => {
      workerError = err;
    });
    await new Promise((resolve) => worker.on('exit', resolve));
    clearTimeout(timer);

    if (timedOut) {
      removeQuietly(tmpPath);
      fail(2, `the DWG reader gave no result within ${limit / 1000} s`);
      return;
    }
    if (!result) {
      removeQuietly(tmpPath);
      const reason = workerError && workerError.message ? workerError.message : 'no result';
      // Anything that stops the reader counts against the input; a failure while writing is
      // a fault of this converter.
      if (phase === 'write') fail(1, `internal error: ${reason}`);
      else fail(2, `the DWG reader failed on this file (${reason})`);
      return;
    }
  }
  if (!result.ok) {
    removeQuietly(tmpPath);
    fail(result.code, result.reason);
    return;
  }
  try {
    fs.renameSync(tmpPath, outPath);
  } catch (err) {
    removeQuietly(tmpPath);
    fail(2, `cannot write output: ${err.code || err.message}`);
    return;
  }
  for (const [type, n] of result.skipped) process.stderr.write(`skipped ${type} ${n}\n`);
  if (result.damage) process.stderr.write(`damaged ${result.damage}\n`);
  process.exitCode = 0;
}

// Converts and describes the outcome: { done, ok, ... } as the worker reports it.
async function runReader(inPath, tmpPath, report) {
  try {
    const r = await convertFile(inPath, tmpPath, report);
    return { done: true, ok: true, ...r };
  } catch (err) {
    removeQuietly(tmpPath);
    if (err instanceof InputError) return { done: true, ok: false, code: 2, reason: err.message };
    return { done: true, ok: false, code: 1, reason: `internal error: ${err && err.stack ? err.stack : err}` };
  }
}

async function workerMain() {
  const { inPath, tmpPath } = workerData;
  const report = (m) => parentPort.postMessage(m);
  report(await runReader(inPath, tmpPath, report));
}

if (!isMainThread && workerData && workerData.dwg2dxf) {
  await workerMain();
} else if (isMainThread && process.argv[1] && import.meta.url === pathToFileURL(path.resolve(process.argv[1])).href) {
  await main(process.argv.slice(2));
}

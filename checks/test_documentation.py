"""The README and the pages of docs/: every relative link leads to a file that exists, and an
anchor to one of its headings, as GitHub names them; and the README links every page."""

import collections
import re

import pytest

from suite_paths import ROOT

PAGES = [ROOT / "README.md", *sorted((ROOT / "docs").glob("*.md"))]
_LINK = re.compile(r"\[[^\]]*\]\(([^)\s]+)\)")
_CODE_SPAN = re.compile(r"`[^`]*`")
_HEADING = re.compile(r"#{1,6} (.+)")


def lines_outside_code(page):
    """(number, line) of a page's lines that are not in a code block, indented or fenced."""
    fenced = False
    for number, line in enumerate(page.read_text().splitlines(), 1):
        if line.startswith("```"):
            fenced = not fenced
        elif not fenced and not line.startswith("    "):
            yield number, line


def anchors(page):
    """The anchors of a page's headings, as GitHub makes them: lower case, blanks as hyphens,
    punctuation dropped, a repeated one numbered."""
    seen = collections.Counter()
    found = set()
    for _, line in lines_outside_code(page):
        heading = _HEADING.fullmatch(line)
        if heading:
            anchor = re.sub(r"[^\w\- ]", "", heading[1].strip().lower()).replace(" ", "-")
            found.add(f"{anchor}-{seen[anchor]}" if seen[anchor] else anchor)
            seen[anchor] += 1
    return found


def link_problems(page, root=ROOT):
    """Why each relative link of a page leads nowhere, with the page's name (below root) and line."""
    problems = []
    for number, line in lines_outside_code(page):
        for target in _LINK.findall(_CODE_SPAN.sub("", line)):
            if re.match(r"[a-z]+:", target):
                continue
            path, _, anchor = target.partition("#")
            linked = (page.parent / path).resolve() if path else page
            where = f"{page.relative_to(root)}:{number}: {target}"
            if not linked.exists():
                problems.append(f"{where}: there is no {linked.relative_to(root)}")
            elif anchor and (linked.suffix != ".md" or anchor not in anchors(linked)):
                problems.append(f"{where}: no heading of {linked.relative_to(root)} has the anchor {anchor}")
    return problems


@pytest.mark.build_independent
@pytest.mark.parametrize("page", PAGES, ids=[str(page.relative_to(ROOT)) for page in PAGES])
def test_every_relative_link_leads_to_a_file_and_a_heading_that_exist(page):
    assert link_problems(page) == []


@pytest.mark.build_independent
def test_the_readme_links_every_page_of_docs():
    linked = {(ROOT / target.partition("#")[0]).resolve() for _, line in lines_outside_code(ROOT / "README.md")
              for target in _LINK.findall(line)}
    assert [page.name for page in PAGES[1:] if page not in linked] == []


@pytest.mark.build_independent
@pytest.mark.parametrize(
    ("text", "problems"),
    [
        pytest.param("[a](other.md) [b](other.md#the-c-source-in-use) [c](#a-page)", [], id="file-and-anchors-found"),
        pytest.param("[a](other.md#by-name---select)", [], id="punctuation-and-code-dropped"),
        pytest.param("[a](other.md#step-1)", [], id="a-repeated-heading-numbered"),
        pytest.param("[a](missing.md)", ["page.md:3: missing.md: there is no missing.md"], id="no-such-file"),
        pytest.param("[a](other.md#step-2)", ["page.md:3: other.md#step-2: no heading of other.md has the anchor step-2"],
                     id="no-such-anchor"),
        pytest.param("[a](#the-c-source-in-use)",
                     ["page.md:3: #the-c-source-in-use: no heading of page.md has the anchor the-c-source-in-use"],
                     id="no-such-anchor-in-the-page-itself"),
        pytest.param("`[a](missing.md)` [b](https://example.org/missing) [c](mailto:x@example.org)", [],
                     id="code-and-other-schemes-left-alone"),
        pytest.param("    [a](missing.md)", [], id="an-indented-code-block-left-alone"),
        pytest.param("[a](other.md#not-a-heading)",
                     ["page.md:3: other.md#not-a-heading: no heading of other.md has the anchor not-a-heading"],
                     id="a-heading-in-a-code-block-is-none"),
    ],
)
def test_a_link_that_leads_nowhere_is_found(tmp_path, text, problems):
    (tmp_path / "other.md").write_text(
        "# Other\n\n## The C++ source in use\n\n## By name: `--select`\n\n## Step\n\n## Step\n\n    # not a heading\n"
    )
    page = tmp_path / "page.md"
    page.write_text(f"# A page\n\n{text}\n")
    assert link_problems(page, tmp_path) == problems

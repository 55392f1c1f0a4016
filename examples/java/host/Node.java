package host;

import java.io.IOException;
import java.io.StringReader;
import java.util.ArrayList;
import java.util.List;
import javax.xml.parsers.DocumentBuilderFactory;
import javax.xml.parsers.ParserConfigurationException;
import org.w3c.dom.Element;
import org.w3c.dom.NodeList;
import org.xml.sax.InputSource;
import org.xml.sax.SAXException;

/** An element of one of the library's documents. */
public final class Node {
    private final Element element;

    private Node(Element element) {
        this.element = element;
    }

    /** The root of the document. */
    public static Node parse(String xml) {
        try {
            var parser = DocumentBuilderFactory.newInstance().newDocumentBuilder();
            return new Node(
                    parser.parse(new InputSource(new StringReader(xml))).getDocumentElement());
        } catch (IOException | ParserConfigurationException | SAXException cause) {
            throw new IllegalArgumentException("Not a document: " + xml, cause);
        }
    }

    /** The elements of that name anywhere below this one, in document order. */
    public List<Node> all(String name) {
        NodeList found = element.getElementsByTagName(name);
        List<Node> nodes = new ArrayList<>();
        for (int i = 0; i < found.getLength(); ++i) {
            nodes.add(new Node((Element) found.item(i)));
        }
        return nodes;
    }

    /** An attribute; empty if there is none. */
    public String text(String attribute) {
        return element.getAttribute(attribute);
    }

    public long number(String attribute) {
        return Long.decode(text(attribute));
    }
}
